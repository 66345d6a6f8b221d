/*
 * Exercises reading, rewriting and replacing the 48-record file, including failed writes, damaged
 * contents and objects that are not regular files. init() gives each test row a fresh folder; a
 * test then prepares the file, calls ReadTopList, RewriteTopList or WriteTopList, and compares
 * both the records and the raw bytes on disk. A failed write must leave the old bytes in place and
 * no scratch file. Summaries() works on a list in memory only.
 */
#include "base/random.h"
#include "fixedclock.h"
#include "rewritesteps.h"
#include "scores/topfile.h"
#include "scores/topname.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUtf8StringView>

#include <filesystem>

#include <sys/stat.h>


namespace fs = std::filesystem;

namespace {

const double Today = OleDateFromCivil(2024, 3, 15, 18, 45, 10);

// Gives an empty array both for an empty file and for one that cannot be opened, so an empty
// result does not prove that the file exists.
QByteArray ReadBytes(const fs::path& path)
{
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteBytes(const fs::path& path, const QByteArray& bytes)
{
    QFile file(QString::fromStdString(path.string()));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Packs the records in list order with no header or gap, so record i, counted from 0, starts at
// byte 40 * i.
QByteArray BytesOf(const TopList& records)
{
    QByteArray bytes;
    for (const TopRecord& record : records) {
        const TopRecordBytes packed = PackTopRecord(record);
        bytes.append(reinterpret_cast<const char*>(packed.data()), static_cast<qsizetype>(packed.size()));
    }
    return bytes;
}

// 48 distinct entries: record r is "Player r" with 100 * r points in r minutes, unsent.
TopList NumberedList(Random& random, const Clock& clock)
{
    TopList records;
    for (int r = 1; r <= TopRecordCount; ++r)
        records[static_cast<std::size_t>(r - 1)] = MakeTopRecord("Player " + std::to_string(r), static_cast<std::int16_t>(100 * r), 60 * r,
                                       random, clock);
    return records;
}

// The date must be the bare day: the clock stands at 18:45:10, but a default entry carries
// 2024-03-15 with no time part. The name is compared with its trailing blanks, as decoding keeps
// them.
bool IsDefaultEntry(const TopRecord& record)
{
    return DecodeTopScore(record) == DefaultTopScore && record.PlaySeconds == DefaultTopSeconds &&
           record.Uploaded && DecodeTopName(record) == "vantorix.test       " &&
           record.RecordDate == OleDateFromCivil(2024, 3, 15);
}

}  // namespace

class TopFileTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void RewriteKeeps48Records();
    void FailureBeforeRenameKeepsOldFile_data();
    void FailureBeforeRenameKeepsOldFile();
    void MissingFileIsCreatedWithDefaults();
    void ShortFileKeepsWholeRecords_data();
    void ShortFileKeepsWholeRecords();
    void GarbageReadsSafely_data();
    void GarbageReadsSafely();
    void UnreadableFileIsNotReplaced_data();
    void UnreadableFileIsNotReplaced();
    void Summaries();

private:
    // Owns the folder on disk; when init() replaces it, the previous row's folder is removed with
    // everything left in it.
    std::unique_ptr<QTemporaryDir> dir_;
    fs::path data_;
    fs::path file_;
    fs::path scratch_;
};

void TopFileTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    data_ = fs::path(dir_->path().toStdString()) / "data";
    fs::create_directory(data_);
    file_ = data_ / TopFileName;
    scratch_ = data_ / TopScratchFileName;
}

void TopFileTest::RewriteKeeps48Records()
{
    FixedClock clock(Today);
    Random random(clock, 1);
    const TopList original = NumberedList(random, clock);
    WriteBytes(file_, BytesOf(original));
    WriteBytes(scratch_, "left over from an earlier run");

    // Mark list 6's first entry as sent, as the upload does.
    int seen = 0;
    // A failed QCOMPARE inside the lambda returns from the lambda alone, so seen is checked
    // outside to prove that the callback ran with the full list.
    QVERIFY(RewriteTopList(data_, random, clock, [&](TopList& records) {
        seen = static_cast<int>(records.size());
        QCOMPARE(records, original);
        records[TopRecordIndex(6, 1)].Uploaded = true;
    }));
    QCOMPARE(seen, 48);

    TopList expected = original;
    // List 6, entry 1 is index (6 - 1) * 8 + 0 = 40, written as a number to check TopRecordIndex
    // too.
    expected[40].Uploaded = true;
    const QByteArray bytes = ReadBytes(file_);
    QCOMPARE(bytes.size(), qsizetype{1920});
    QCOMPARE(bytes, BytesOf(expected));
    QVERIFY(!fs::exists(scratch_));
    QCOMPARE(ReadTopList(data_, random, clock), expected);
}

void TopFileTest::FailureBeforeRenameKeepsOldFile_data()
{
    AddFailedRewriteStepRows("fault");
}

void TopFileTest::FailureBeforeRenameKeepsOldFile()
{
    QFETCH(RewriteStep, fault);
    FixedClock clock(Today);
    Random random(clock, 2);
    const QByteArray old = BytesOf(NumberedList(random, clock));
    WriteBytes(file_, old);
    WriteBytes(scratch_, "left over from an earlier run");

    TopList changed;
    changed.fill(MakeDefaultTopRecord(random, clock));
    {
        // The fault has to end with this block, because the same write is repeated below and must
        // then succeed.
        const RewriteFault failing(fault);
        QVERIFY(!WriteTopList(data_, changed));
    }
    QCOMPARE(ReadBytes(file_), old);
    QVERIFY(!fs::exists(scratch_));

    QVERIFY(WriteTopList(data_, changed));
    QCOMPARE(ReadBytes(file_), BytesOf(changed));
    QVERIFY(!fs::exists(scratch_));
}

void TopFileTest::MissingFileIsCreatedWithDefaults()
{
    FixedClock clock(Today);
    Random random(clock, 3);
    const TopList records = ReadTopList(data_, random, clock);
    for (const TopRecord& record : records) QVERIFY(IsDefaultEntry(record));
    // Compared with the returned list and not with newly made defaults: MakeDefaultTopRecord takes
    // a Random, so a second set need not have the same bytes.
    QCOMPARE(ReadBytes(file_), BytesOf(records));
    QVERIFY(!fs::exists(scratch_));
}

void TopFileTest::ShortFileKeepsWholeRecords_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("part of one record") << 39;
    QTest::newRow("one record") << 40;
    QTest::newRow("two records and a half") << 100;
    QTest::newRow("one byte short") << 1919;
}

void TopFileTest::ShortFileKeepsWholeRecords()
{
    QFETCH(int, size);
    FixedClock clock(Today);
    Random random(clock, 4);
    const TopList written = NumberedList(random, clock);
    const QByteArray bytes = BytesOf(written).left(size);
    WriteBytes(file_, bytes);

    const TopList records = ReadTopList(data_, random, clock);
    const int whole = size / 40;
    for (int i = 0; i < TopRecordCount; ++i) {
        const auto slot = static_cast<std::size_t>(i);
        // A record cut off by the end of the file counts as missing. With 1919 bytes, 1919 / 40 =
        // 47 records come back as written and the 48th is a default. The failure message gives the
        // record number counted from 1.
        if (i < whole) QCOMPARE(records[slot], written[slot]);
        else QVERIFY2(IsDefaultEntry(records[slot]), qPrintable(QString::number(i + 1)));
    }
    QCOMPARE(ReadBytes(file_), bytes);  // reading never writes an existing file

    // The next rewrite stores all 48.
    QVERIFY(RewriteTopList(data_, random, clock, [](TopList&) {}));
    QCOMPARE(ReadBytes(file_).size(), qsizetype{1920});
    // The cut-off tail need not survive: of 100 bytes only the first 80 must stay, as the third
    // record is now a default.
    QCOMPARE(ReadBytes(file_).left(whole * 40), bytes.left(whole * 40));
}

void TopFileTest::GarbageReadsSafely_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray noise(1920, '\0');
    // The fixed start value gives the same noise on each run, so a failing row can be repeated.
    // The top byte is used because the low bits of such a generator repeat after short cycles.
    quint32 x = 12345;
    for (char& c : noise) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    QTest::newRow("noise") << noise;
    QTest::newRow("noise and more") << noise + noise.left(333);
    QTest::newRow("all zero, divisor 0") << QByteArray(1920, '\0');
    QTest::newRow("all FF") << QByteArray(1920, '\xFF');
    QTest::newRow("seven bytes") << noise.left(7);
    QByteArray odd = BytesOf([] {
        FixedClock clock(Today);
        Random random(clock, 8);
        return NumberedList(random, clock);
    }());
    odd[38] = '\x00';
    odd[39] = '\x01';                                         // Uploaded 00 01 of the first record
    // The second record starts at byte 40, and its date lies 26 bytes into it. The explicit length
    // 8 keeps the zero bytes from ending the literal early.
    odd.replace(40 + 26, 8, QByteArray("\x01\x00\x00\x00\x00\x00\xF8\x7F", 8));  // a NaN date in the second
    QTest::newRow("uploaded 00 01, NaN date") << odd;
}

void TopFileTest::GarbageReadsSafely()
{
    QFETCH(QByteArray, bytes);
    FixedClock clock(Today);
    Random random(clock, 5);
    WriteBytes(file_, bytes);

    const TopList records = ReadTopList(data_, random, clock);
    for (const TopRecord& record : records) {
        const std::int16_t score = DecodeTopScore(record);
        QVERIFY(score >= 0 && score <= TopScoreMax);
        QVERIFY(QUtf8StringView(DecodeTopName(record)).isValidUtf8());
    }
    const TopSummaries summaries = SummarizeTopList(records);
    for (std::size_t level = 1; level <= TopListCount; ++level) QVERIFY(summaries.TopMax[level] >= 0);

    QVERIFY(RewriteTopList(data_, random, clock, [](TopList&) {}));
    const QByteArray after = ReadBytes(file_);
    QCOMPARE(after.size(), qsizetype{1920});
    // Whole records that nothing changed keep their bytes, even an Uploaded of 00 01 or a NaN date.
    const qsizetype whole = std::min<qsizetype>(bytes.size(), 1920) / 40 * 40;
    QCOMPARE(after.left(whole), bytes.left(whole));
}

void TopFileTest::UnreadableFileIsNotReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("named pipe with no writer") << "pipe";
    QTest::newRow("device") << "device";
}

void TopFileTest::UnreadableFileIsNotReplaced()
{
    // Something other than a regular file where the file should be: it exists but cannot be read
    // as a file, and reading it never waits.
    QFETCH(QString, kind);
    if (kind == "folder") fs::create_directory(file_);
    if (kind == "pipe") QCOMPARE(::mkfifo(file_.c_str(), 0644), 0);
    // The link leads to a device that supplies zeros without end, so reading until the end of the
    // file would not return.
    if (kind == "device") fs::create_symlink("/dev/zero", file_);
    FixedClock clock(Today);
    Random random(clock, 6);

    for (const TopRecord& record : ReadTopList(data_, random, clock)) QVERIFY(IsDefaultEntry(record));
    bool changed = false;
    // Reading falls back to defaults, but a rewrite must not: it fails before calling the
    // callback, so those defaults cannot replace what is there.
    QVERIFY(!RewriteTopList(data_, random, clock, [&](TopList&) { changed = true; }));
    QVERIFY(!changed);
    QVERIFY(fs::exists(file_) && !fs::is_regular_file(file_));
    QCOMPARE(std::distance(fs::directory_iterator(data_), fs::directory_iterator()), 1);
}

void TopFileTest::Summaries()
{
    FixedClock clock(Today);
    Random random(clock, 7);
    TopList records = NumberedList(random, clock);
    for (int list = 1; list <= TopListCount; ++list) {
        // In list 3, for example, entry 1 gets 3000 points in 1 second and entry 8 gets 3 points
        // in 503 seconds, while the entries between keep 1800 to 2300 points.
        records[static_cast<std::size_t>(TopRecordIndex(list, 1))] =
            MakeTopRecord("Best", static_cast<std::int16_t>(1000 * list), 1, random, clock);
        records[static_cast<std::size_t>(TopRecordIndex(list, 8))] =
            MakeTopRecord("Last", static_cast<std::int16_t>(list), 500 + list, random, clock);
    }
    const TopSummaries summaries = SummarizeTopList(records);
    for (int level = 1; level <= TopListCount; ++level) {
        const auto slot = static_cast<std::size_t>(level);
        QCOMPARE(int{summaries.TopMax[slot]}, 1000 * level);
        QCOMPARE(int{summaries.TopMin[slot]}, level);
        // This is the time that belongs to the lowest score, not the shortest time, which would be
        // entry 1's single second.
        QCOMPARE(summaries.TopMinSeconds[slot], 500 + level);
    }
    // Levels 1 to 6 index the arrays directly, so these slots belong to no list and must stay
    // zero.
    for (std::size_t unused : {0u, 7u, 8u}) {
        QCOMPARE(summaries.TopMax[unused], std::int16_t{0});
        QCOMPARE(summaries.TopMin[unused], std::int16_t{0});
        QCOMPARE(summaries.TopMinSeconds[unused], 0);
    }
}

QTEST_APPLESS_MAIN(TopFileTest)
#include "tst_topfile.moc"
