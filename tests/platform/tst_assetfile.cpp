// The one checked read of the runtime files, and the picture decode built on it.
#include "platform/files/assetfile.h"
#include "platform/ui/picture.h"
#include "render/pictures.h"
#include "spoiledfile.h"
#include "watchdog.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QtEndian>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

Q_DECLARE_METATYPE(AssetState)

namespace {

// A 24-bit BMP with the 40-byte header, rows bottom up (or top down, with a negative height),
// each padded to four bytes; every pixel a different colour.
QByteArray Bitmap24(qint32 width, qint32 height, bool topDown)
{
    const qint32 rowBytes = (width * 3 + 3) / 4 * 4;
    QByteArray bytes(54 + rowBytes * height, '\0');
    auto* data = reinterpret_cast<uchar*>(bytes.data());
    bytes[0] = 'B';
    bytes[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(bytes.size()), data + 2);
    qToLittleEndian<quint32>(54, data + 10);
    qToLittleEndian<quint32>(40, data + 14);
    qToLittleEndian<qint32>(width, data + 18);
    qToLittleEndian<qint32>(topDown ? -height : height, data + 22);
    qToLittleEndian<quint16>(1, data + 26);
    qToLittleEndian<quint16>(24, data + 28);
    qToLittleEndian<qint32>(3780, data + 38);  // 96 dots per inch
    qToLittleEndian<qint32>(2835, data + 42);  // 72
    for (qint32 i = 0; i < rowBytes * height; ++i) data[54 + i] = static_cast<uchar>(i * 7 + 1);
    return bytes;
}

QImage QtDecode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    return reader.read();
}

}  // namespace

class AssetFileTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { InitPictures(); }
    void SpoiledFileReadsPromptly_data();
    void SpoiledFileReadsPromptly();
    void SizeIsCappedAtTheLimit_data();
    void SizeIsCappedAtTheLimit();
    void LinkToAFileReadsTheFile();
    void ShortBmpDoesNotDecode_data();
    void ShortBmpDoesNotDecode();
    void ResourceReadsAsItsFile_data();
    void ResourceReadsAsItsFile();
    void PlainBitmapDecodesAsQtDoes_data();
    void PlainBitmapDecodesAsQtDoes();

private:
    QTemporaryDir dir_;
};

void AssetFileTest::SpoiledFileReadsPromptly_data() { AddSpoiledFileRows(); }

void AssetFileTest::SpoiledFileReadsPromptly()
{
    // The read itself only tells what stands under the name; judging the bytes is the decoder's.
    QFETCH(Spoil, spoil);
    const QTemporaryDir folder;
    const QString path = folder.filePath("Sounds/2.wav");
    const QByteArray real = RuntimeFileBytes("Sounds/2.wav");
    QVERIFY(SpoilFile(path, spoil, real));
    AssetFile file;
    {
        BlockingWatchdog watchdog("ReadAssetFile");
        file = ReadAssetFile(path);
    }
    switch (spoil) {
    case Spoil::Missing: QCOMPARE(file.State, AssetState::Missing); break;
    case Spoil::NamedPipe:
    case Spoil::Folder:
    case Spoil::LinkToZero:
    case Spoil::LinkToRandom: QCOMPARE(file.State, AssetState::Unreadable); break;
    default: QCOMPARE(file.State, AssetState::Read);
    }
    if (file.IsRead()) {
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(file.Bytes, written.readAll());
        QVERIFY(file.Fault().isEmpty());
    } else {
        QVERIFY(file.Bytes.isEmpty());
        QVERIFY(!file.Fault().isEmpty());
    }
}

void AssetFileTest::SizeIsCappedAtTheLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<AssetState>("state");
    QTest::newRow("at the limit") << qint64{AssetFileLimit} << AssetState::Read;
    QTest::newRow("one byte more") << qint64{AssetFileLimit} + 1 << AssetState::TooLarge;
    QTest::newRow("a gigabyte") << (qint64{1} << 30) << AssetState::TooLarge;
}

void AssetFileTest::SizeIsCappedAtTheLimit()
{
    QFETCH(qint64, size);
    QFETCH(AssetState, state);
    const QString path = dir_.filePath("large.bmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(size));  // sparse: no disk space taken
    file.close();
    const AssetFile read = ReadAssetFile(path);
    QCOMPARE(read.State, state);
    QCOMPARE(read.Bytes.size(), state == AssetState::Read ? size : 0);
    QVERIFY(QFile::remove(path));
}

void AssetFileTest::LinkToAFileReadsTheFile()
{
    const QString target = dir_.filePath("real.mid");
    QFile file(target);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("MThd");
    file.close();
    const QString link = dir_.filePath("link.mid");
    QVERIFY(QFile::link(target, link));
    const AssetFile read = ReadAssetFile(link);
    QCOMPARE(read.State, AssetState::Read);
    QCOMPARE(read.Bytes, QByteArray("MThd"));
}

void AssetFileTest::ShortBmpDoesNotDecode_data()
{
    // The ball sheet as the build made it, cut where a broken copy would end: Qt's own reader
    // would fill the missing rows and hand back a whole picture.
    const QByteArray sheet = RuntimeFileBytes("Image/mainball1.bmp");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("decodes");
    QTest::newRow("whole") << sheet << true;
    QTest::newRow("with bytes after it") << sheet + QByteArray(100, '\0') << true;
    for (const int size : {60, 1000, 20000, 256661})
        QTest::newRow(qPrintable(QStringLiteral("first %1 bytes").arg(size))) << sheet.left(size) << false;
    QTest::newRow("header claims 1.5 GB") << WithHugeHeader(sheet) << false;
    QByteArray noSize = sheet;  // a zero file size in the header is allowed; the rows still count
    qToLittleEndian<quint32>(0, noSize.data() + 2);
    QTest::newRow("no file size, whole") << noSize << true;
    QTest::newRow("no file size, cut") << noSize.left(20000) << false;
}

void AssetFileTest::ShortBmpDoesNotDecode()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, decodes);
    QCOMPARE(BmpFitsFile(bytes), decodes);
    const QString path = dir_.filePath("sheet.bmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QString fault;
    bool missing = true;
    const QImage image = ReadPictureFile(path, &fault, &missing);
    QVERIFY(!missing);
    QCOMPARE(!image.isNull(), decodes);
    if (decodes) QCOMPARE(image.size(), QSize(216, 396));
    else QVERIFY(!fault.isEmpty());
}

void AssetFileTest::ResourceReadsAsItsFile_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<QString>("file");  // the file it was compiled from
    QTest::newRow("design data") << QStringLiteral(":/forms/frmMain.json")
                                 << QStringLiteral(VANTORIX_SOURCE_DIR "/assets/forms/frmMain.json");
    QTest::newRow("design data, another") << QStringLiteral(":/forms/frmMsg.json")
                                          << QStringLiteral(VANTORIX_SOURCE_DIR "/assets/forms/frmMsg.json");
}

// A resource is read whole, whether it is stored compressed in the program or not; a folder of
// the resources or a name it lacks is no file.
void AssetFileTest::ResourceReadsAsItsFile()
{
    QFETCH(QString, resource);
    QFETCH(QString, file);
    QFile source(file);
    QVERIFY(source.open(QIODevice::ReadOnly));
    const AssetFile asset = ReadAssetFile(resource);
    QCOMPARE(asset.State, AssetState::Read);
    QCOMPARE(asset.Bytes, source.readAll());
    QVERIFY(!ReadAssetFile(QStringLiteral(":/forms")).IsRead());
    QCOMPARE(ReadAssetFile(QStringLiteral(":/forms/absent.json")).State, AssetState::Missing);
}

void AssetFileTest::PlainBitmapDecodesAsQtDoes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("plain");  // taken by the program's own decode, not left to Qt's
    QDirIterator pictures(QStringLiteral(":/pictures"), {QStringLiteral("*.bmp")}, QDir::Files,
                          QDirIterator::Subdirectories);
    int shipped = 0;
    while (pictures.hasNext()) {
        const QString path = pictures.next();
        QTest::newRow(qPrintable(path)) << ReadAssetFile(path).Bytes << true;
        ++shipped;
    }
    QVERIFY(shipped > 50);
    QTest::newRow("ball sheet") << RuntimeFileBytes(QStringLiteral("Image/mainball1.bmp")) << true;
    for (const qint32 width : {1, 2, 3, 5})
        for (const bool topDown : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1 x 3, %2").arg(width).arg(topDown ? "top down" : "bottom up")))
                << Bitmap24(width, 3, topDown) << true;
    // What the fast decode leaves to Qt's reader: other depths and headers, and pixels that do
    // not all fit.
    QImage indexed(5, 4, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(1, 2, 3), qRgb(200, 100, 50)});
    indexed.fill(1);
    QByteArray saved;
    QBuffer buffer(&saved);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(indexed.save(&buffer, "BMP"));
    QTest::newRow("8-bit palette") << saved << false;
    QByteArray deep = Bitmap24(4, 3, false);
    qToLittleEndian<quint16>(32, deep.data() + 28);
    QTest::newRow("32 bits") << deep << false;
    QByteArray early = Bitmap24(4, 3, false);
    qToLittleEndian<quint32>(14, early.data() + 10);
    QTest::newRow("pixels inside the header") << early << false;
    QTest::newRow("last row cut") << Bitmap24(4, 3, false).chopped(1) << false;
    QByteArray lowest = Bitmap24(4, 3, false);
    qToLittleEndian<qint32>(std::numeric_limits<qint32>::min(), lowest.data() + 22);
    QTest::newRow("height INT_MIN") << lowest << false;
}

// The program's decode of its plain pictures gives Qt's pixels, format and resolution exactly.
void AssetFileTest::PlainBitmapDecodesAsQtDoes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plain);
    const QImage ours = DecodePlainBitmap(bytes);
    QCOMPARE(!ours.isNull(), plain);
    if (!plain) return;
    const QImage qt = QtDecode(bytes);
    QCOMPARE(ours.format(), qt.format());
    QCOMPARE(ours.dotsPerMeterX(), qt.dotsPerMeterX());
    QCOMPARE(ours.dotsPerMeterY(), qt.dotsPerMeterY());
    QCOMPARE(ours, qt);
}

QTEST_MAIN(AssetFileTest)
#include "tst_assetfile.moc"
