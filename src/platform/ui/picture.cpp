#include "platform/ui/picture.h"
#include "platform/files/assetfile.h"
#include "platform/ui/units.h"

#include <QBuffer>
#include <QHash>
#include <QPair>
#include <QImageReader>
#include <QSet>
#include <QtDebug>
#include <QtEndian>

#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>
#include <utility>

namespace {

// The largest image decoded, in megabytes of pixels: the ball sheet takes a third of one.
constexpr int DecodeLimitMegabytes = 32;

// The format that a picture's first bytes name, for the reader to take at once: left to find the
// format itself, it loads every image plugin (JPEG and ICO too) to ask each in turn.
QByteArray FormatOf(const QByteArray& bytes)
{
    if (bytes.startsWith("BM")) return "bmp";
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) return "gif";
    if (bytes.startsWith("\x89PNG\r\n\x1a\n")) return "png";
    return {};
}

constexpr qint64 FileHeaderSize = 14;

// The fields of a BMP's file header and info header that the checks and the decode read.
struct BmpHeader {
    qint64 DeclaredSize = 0, PixelOffset = 0, InfoSize = 0;
    qint64 Width = 0, StoredHeight = 0;  // a negative height: rows stored top down
    qint64 Planes = 0, Bits = 0, Compression = 0, ImageSize = 0;
    qint64 DotsPerMeterX = 0, DotsPerMeterY = 0;
};

// The headers of a file that starts with "BM" and holds them whole: the old 12-byte core header
// (16-bit sizes) or an info header of at least 40 bytes. Nothing for any other file.
std::optional<BmpHeader> ReadBmpHeader(const QByteArray& bytes)
{
    const qint64 size = bytes.size();
    if (!bytes.startsWith("BM") || size < FileHeaderSize + 12) return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const auto u16 = [&](qint64 at) { return qFromLittleEndian<quint16>(data + at); };
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(data + at); };
    const auto i32 = [&](qint64 at) { return qFromLittleEndian<qint32>(data + at); };
    BmpHeader header;
    header.DeclaredSize = u32(2);
    header.PixelOffset = u32(10);
    header.InfoSize = u32(14);
    if (header.InfoSize == 12) {
        header.Width = u16(18);
        header.StoredHeight = u16(20);
        header.Planes = u16(22);
        header.Bits = u16(24);
        return header;
    }
    if (header.InfoSize < 40 || header.InfoSize > size - FileHeaderSize) return std::nullopt;
    header.Width = i32(18);
    header.StoredHeight = i32(22);
    header.Planes = u16(26);
    header.Bits = u16(28);
    header.Compression = u32(30);
    header.ImageSize = u32(34);
    header.DotsPerMeterX = i32(38);
    header.DotsPerMeterY = i32(42);
    return header;
}

// The bytes of one stored row of pixels, padded to four.
qint64 BmpRowBytes(qint64 width, qint64 bits) { return (width * bits + 31) / 32 * 4; }

}  // namespace

QImage DecodePlainBitmap(const QByteArray& bytes)
{
    const std::optional<BmpHeader> header = ReadBmpHeader(bytes);
    if (!header || header->InfoSize != 40 || header->Planes != 1 || header->Bits != 24 || header->Compression != 0)
        return {};
    const qint64 width = header->Width, storedHeight = header->StoredHeight, offset = header->PixelOffset;
    const qint64 height = std::llabs(storedHeight);
    // Rows stored bottom up unless the height is negative; INT_MIN has no positive height.
    if (width <= 0 || height == 0 || storedHeight == std::numeric_limits<qint32>::min()) return {};
    if (width * height > qint64{DecodeLimitMegabytes} * 1024 * 1024 / 4) return {};
    // The pixels start after the headers; a smaller offset is a reader's guess, left to Qt's.
    const qint64 size = bytes.size();
    const qint64 rowBytes = BmpRowBytes(width, 24);
    if (offset < FileHeaderSize + header->InfoSize || offset > size || (size - offset) / rowBytes < height) return {};
    QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
    if (image.isNull()) return {};
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    uchar* const pixels = image.bits();
    const qsizetype outBytes = image.bytesPerLine();
    for (qint64 y = 0; y < height; ++y) {
        const qint64 row = storedHeight > 0 ? height - 1 - y : y;
        const uchar* in = data + offset + row * rowBytes;
        auto* out = reinterpret_cast<QRgb*>(pixels + y * outBytes);
        // Blue, green, red bytes read as a little-endian word are the pixel itself: four pixels
        // come from three words, the rest one at a time.
        qint64 x = 0;
        for (; x + 4 <= width; x += 4, in += 12, out += 4) {
            const quint32 a = qFromLittleEndian<quint32>(in), b = qFromLittleEndian<quint32>(in + 4),
                          c = qFromLittleEndian<quint32>(in + 8);
            out[0] = 0xff000000u | a;
            out[1] = 0xff000000u | a >> 24 | b << 8;
            out[2] = 0xff000000u | b >> 16 | c << 16;
            out[3] = 0xff000000u | c >> 8;
        }
        for (; x < width; ++x, in += 3) *out++ = qRgb(in[2], in[1], in[0]);
    }
    image.setDotsPerMeterX(static_cast<int>(header->DotsPerMeterX));
    image.setDotsPerMeterY(static_cast<int>(header->DotsPerMeterY));
    return image;
}

bool BmpFitsFile(const QByteArray& bytes)
{
    if (!bytes.startsWith("BM")) return true;
    const std::optional<BmpHeader> header = ReadBmpHeader(bytes);
    if (!header) return false;
    const qint64 size = bytes.size();
    if (header->DeclaredSize > size || header->PixelOffset > size) return false;
    const qint64 width = header->Width, height = std::llabs(header->StoredHeight);
    const qint64 pixelBytes = size - header->PixelOffset;
    if (width <= 0 || height <= 0 || header->ImageSize > pixelBytes) return false;
    // Uncompressed rows (plain or with bit fields) are padded to four bytes each.
    const qint64 compression = header->Compression;
    if (compression == 0 || compression == 3 || compression == 6) {
        if (header->Bits <= 0 || header->Bits > 32) return false;
        if (height > pixelBytes / BmpRowBytes(width, header->Bits)) return false;
    }
    return true;
}

QImage ReadPictureFile(const QString& path, QString* fault, bool* missing)
{
    const AssetFile file = ReadAssetFile(path);
    if (missing) *missing = file.State == AssetState::Missing;
    if (!file.IsRead()) {
        if (fault) *fault = file.Fault();
        return {};
    }
    if (!BmpFitsFile(file.Bytes)) {
        if (fault) *fault = QStringLiteral("the file is shorter than its header says");
        return {};
    }
    if (QImage plain = DecodePlainBitmap(file.Bytes); !plain.isNull()) return plain;
    QBuffer buffer;
    buffer.setData(file.Bytes);
    buffer.open(QIODevice::ReadOnly);
    const QByteArray format = FormatOf(file.Bytes);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(format.isEmpty());  // a named format goes straight to its reader
    reader.setAllocationLimit(DecodeLimitMegabytes);
    const QImage image = reader.read();
    if (image.isNull() && fault) *fault = reader.errorString();
    return image;
}

QImage ReadSharedPicture(const QString& path, QImage::Format format, QString* fault, bool* missing)
{
    const auto read = [&] {
        QImage image = ReadPictureFile(path, fault, missing);
        return image.isNull() ? image : std::move(image).convertToFormat(format);
    };
    if (!path.startsWith(QLatin1String(":/"))) return read();
    // Keyed by path and format; an entry that only the cache still holds is dropped at the next read.
    static QHash<QPair<QString, int>, QImage> shared;
    for (auto it = shared.begin(); it != shared.end();) it = it->isDetached() ? shared.erase(it) : std::next(it);
    const QPair<QString, int> key(path, static_cast<int>(format));
    if (const auto found = shared.constFind(key); found != shared.constEnd()) {
        if (missing) *missing = false;
        return *found;
    }
    const QImage image = read();
    if (!image.isNull()) shared.insert(key, image);
    return image;
}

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
    unread_ = false;
    QString fault;
    const QImage image = ReadSharedPicture(source_, QImage::Format_ARGB32, &fault);
    // Each missing picture is reported once, however many controls name it.
    static QSet<QString> reported;
    if (image.isNull() && !reported.contains(source_)) {
        reported.insert(source_);
        qWarning("Picture %s could not be read (%s); using an empty picture", qPrintable(source_),
                 qPrintable(fault));
    }
    if (!image.isNull()) image_ = image;
    return image_;
}

int Picture::Width() const { return HimetricFromPixels(Image().width()); }

int Picture::Height() const { return HimetricFromPixels(Image().height()); }
