#include "platform/picture.h"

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
    QImageReader reader(path);
    QImage image = reader.read();
    // Each missing picture is reported once, however many controls name it.
    static QSet<QString> reported;
    if (image.isNull() && !reported.contains(path)) {
        reported.insert(path);
        qWarning("Picture %s could not be read (%s); using an empty picture", qPrintable(path),
                 qPrintable(reader.errorString()));
    }
    return std::make_shared<Picture>(std::move(image), path);
}

int HimetricFromPixels(int pixels) { return (pixels * 2540 + 48) / 96; }

int Picture::Width() const { return HimetricFromPixels(image_.width()); }

int Picture::Height() const { return HimetricFromPixels(image_.height()); }
