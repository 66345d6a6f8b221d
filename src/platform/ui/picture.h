#pragma once

#include <QImage>
#include <QString>

#include <memory>

// Reads a picture file whole through ReadAssetFile and decodes it from memory. A file that cannot be
// read, a BMP shorter than its header says (Qt's reader would fill the missing rows with black) or
// bytes that do not decode give a null image, the reason in *fault and, for no file of that name at
// all, *missing true.
QImage ReadPictureFile(const QString& path, QString* fault = nullptr, bool* missing = nullptr);

// ReadPictureFile in the given format, with the program's own pictures (resource paths, ":/...")
// decoded once: as long as anything holds the image, every read of the same path and format
// shares its pixels (the two pupils, the skins that several windows show). Other files are read
// afresh each time, since they may change while the program runs.
QImage ReadSharedPicture(const QString& path, QImage::Format format, QString* fault = nullptr, bool* missing = nullptr);

// A 24-bit uncompressed BMP with the common 40-byte header, decoded straight into 32-bit pixels
// as Qt's reader decodes it (every picture the program ships is one; Qt's reader takes them a
// pixel at a time, several times slower). Any other file, or one whose rows do not all fit,
// gives a null image, for Qt's reader to take.
QImage DecodePlainBitmap(const QByteArray& bytes);

// Whether the bytes of a BMP file hold every byte its headers declare: the file size, the pixel
// data from its offset and, uncompressed, every row of the picture. Other formats pass.
bool BmpFitsFile(const QByteArray& bytes);

// A picture object as the forms runtime hands it around: held by reference, possibly empty (no
// image). A picture property holds either nothing (unset, a null PictureRef) or such an object.
class Picture;
using PictureRef = std::shared_ptr<Picture>;

class Picture {
public:
    Picture() = default;  // an empty picture
    explicit Picture(QImage image, QString source = {});

    // A new empty picture object.
    static PictureRef Empty();

    // A BMP, GIF or other image from a resource path (":/pictures/...") or a file path. The file is
    // read when the picture is first looked at, so pictures that are never shown (a button's
    // pressed face, say) cost nothing at start-up. A missing or unreadable file gives an empty
    // picture that still remembers its source.
    static PictureRef Load(const QString& path);

    bool HasImage() const { return !Image().isNull(); }

    // The image as 32-bit ARGB (GIF transparency kept as alpha 0); null when empty.
    const QImage& Image() const;

    int PixelWidth() const { return Image().width(); }
    int PixelHeight() const { return Image().height(); }

    // Size in HIMETRIC (hundredths of a millimetre) at 96 dots per inch: 114 pixels give 3016.
    int Width() const;
    int Height() const;

    // Where the picture was loaded from; empty for a picture made in memory.
    const QString& Source() const { return source_; }

private:
    mutable QImage image_;
    mutable bool unread_ = false;  // a file to read at the first look
    QString source_;
};

