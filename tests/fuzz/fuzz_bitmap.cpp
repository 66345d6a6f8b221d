// The program's own decode of plain 24-bit BMPs: whatever the bytes, it either leaves the file to
// Qt's reader (a null image) or gives exactly the image Qt's reader gives.

#include "fuzzcheck.h"
#include "platform/ui/picture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QImage ours = DecodePlainBitmap(bytes);
    if (ours.isNull()) return 0;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    const QImage qt = reader.read();
    FUZZ_CHECK(ours.format() == QImage::Format_RGB32);
    FUZZ_CHECK(ours == qt);
    FUZZ_CHECK(ours.dotsPerMeterX() == qt.dotsPerMeterX() && ours.dotsPerMeterY() == qt.dotsPerMeterY());
    return 0;
}
