/*
 * Puts off decoding a file picture until something asks for its pixels or size. Load only stores
 * the path and raises unread_; the first call to Image() reads the file and keeps the result.
 * Width and Height go through Image(), so asking for a size can also read the file.
 */
#include "platform/picture.h"
#include "platform/units.h"

#include <QImageReader>
#include <QSet>
#include <QtDebug>

Picture::Picture(QImage image, QString source)
    : image_(image.isNull() ? QImage() : image.convertToFormat(QImage::Format_ARGB32)), source_(std::move(source))
{
}

PictureRef Picture::Empty() { return std::make_shared<Picture>(); }

PictureRef Picture::Load(const QString& path)
{
    auto picture = std::make_shared<Picture>(QImage(), path);
    picture->unread_ = true;
    return picture;
}

const QImage& Picture::Image() const
{
    if (!unread_) return image_;
    // Cleared before the read, so a file that fails is not tried again by this object.
    unread_ = false;
    QImageReader reader(source_);
    const QImage image = reader.read();
    // Each missing picture is reported once, however many controls name it.
    static QSet<QString> reported;
    if (image.isNull() && !reported.contains(source_)) {
        reported.insert(source_);
        qWarning("Picture %s could not be read (%s); using an empty picture", qPrintable(source_),
                 qPrintable(reader.errorString()));
    }
    if (!image.isNull()) image_ = image.convertToFormat(QImage::Format_ARGB32);
    return image_;
}

int Picture::Width() const { return HimetricFromPixels(Image().width()); }

int Picture::Height() const { return HimetricFromPixels(Image().height()); }
