/*
 * Tests the 40-byte stored form of one top record and the conversions into and out of it. A score
 * is split by a divisor into quotient and remainder, each shifted by a fixed number; decoding must
 * undo this and give 0 when the result is no valid score. Names take 20 bytes, as Windows-1252
 * where that reads back correctly and otherwise as UTF-8. One record written out in hex pins down
 * the order and width of the fields, and table rows cover the odd names and damaged scores.
 */
#include "fixedclock.h"
#include "base/random.h"
#include "scores/topname.h"
#include "scores/toprecord.h"

#include <QTest>

#include <set>

namespace {

// Score 1234 with divisor 97 (1234 = 12 * 97 + 70), "Ann", 15 March 2024, 1h2m5s, sent.
const QByteArray AnnRecord = QByteArray::fromHex(
    "930e" "6100"                                   // 12 + 3719 = 3731; 97
    "416e6e2020202020202020202020202020202020"      // "Ann" and 17 blanks
    "17fb"                                          // -(70 + 1187) = -1257
    "00000000c026e640"                              // 45366.0
    "8d0e0000"                                      // 3725
    "ffff");

QByteArray BytesOf(const TopRecordBytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Returns the bytes without decoding, so a test sees the filling blanks as they are stored.
QByteArray StoredName(const TopRecord& record)
{
    return QByteArray(record.RecordName.data(), TopNameLength);
}

// Bytes filled with blanks to the 20 of a stored name.
QByteArray Pad(const QByteArray& bytes)
{
    // A QByteArray made with a negative length is empty, so input over 20 bytes comes back uncut.
    // The size check in StoredNames catches such a row.
    return bytes + QByteArray(TopNameLength - bytes.size(), ' ');
}

// UTF-8 text filled with blanks to 20 characters: a name read back from one byte per character.
QByteArray PadText(const QByteArray& text)
{
    // Counts characters, not bytes: "Zoë €" has 5 characters in 8 bytes, so it gets 15 blanks and
    // becomes 23 bytes long.
    return text + QByteArray(TopNameLength - QString::fromUtf8(text).toUcs4().size(), ' ');
}

// The input must hold at least 20 bytes, because copy_n reads that many whatever the size.
std::array<char, TopNameLength> NameBytes(const QByteArray& bytes)
{
    std::array<char, TopNameLength> stored{};
    std::copy_n(bytes.constData(), TopNameLength, stored.begin());
    return stored;
}

}  // namespace

class TopRecordTest : public QObject {
    Q_OBJECT

private slots:
    void EveryScoreDecodesWithEveryDivisor();
    void FixtureRecord();
    void StoredNames_data();
    void StoredNames();
    void NamesReadBack_data();
    void NamesReadBack();
    void EntryStoresDayAtMidnight_data();
    void EntryStoresDayAtMidnight();
    void DivisorsRunFrom50To200();
    void EntriesWithOneScoreUsuallyDiffer();
    void DefaultEntry();
    void DamagedScoresReadAsZero_data();
    void DamagedScoresReadAsZero();
};

void TopRecordTest::EveryScoreDecodesWithEveryDivisor()
{
    TopRecord record;
    for (int key = TopScoreKeyMin; key <= TopScoreKeyMax; ++key) {
        for (int score = 0; score <= TopScoreMax; ++score) {
            EncodeTopScore(record, static_cast<std::int16_t>(score), static_cast<std::int16_t>(key));
            // A plain test in place of QCOMPARE keeps millions of passing pairs cheap, and the
            // message is built only on a failure.
            if (DecodeTopScore(record) != score || record.ScoreKey != key)
                QFAIL(qPrintable(QStringLiteral("score %1 with divisor %2").arg(score).arg(key)));
        }
    }
}

void TopRecordTest::FixtureRecord()
{
    const TopRecord record = UnpackTopRecord(reinterpret_cast<const unsigned char*>(AnnRecord.constData()));
    QCOMPARE(record.ScoreKey, std::int16_t{97});
    QCOMPARE(DecodeTopScore(record), std::int16_t{1234});
    QCOMPARE(DecodeTopName(record), std::string("Ann                 "));
    QCOMPARE(record.RecordDate, OleDateFromCivil(2024, 3, 15));
    QCOMPARE(record.PlaySeconds, 3725);
    QVERIFY(record.Uploaded);

    // Built field by field because the divisor has to be 97, while MakeTopRecord draws one at
    // random.
    TopRecord made;
    EncodeTopScore(made, 1234, 97);
    made.RecordName = EncodeTopName("Ann");
    made.RecordDate = OleDateFromCivil(2024, 3, 15);
    made.PlaySeconds = 3725;
    made.Uploaded = true;
    QCOMPARE(BytesOf(PackTopRecord(made)), AnnRecord);

    // The sent flag takes the last two bytes, ffff for sent and 0000 for unsent.
    made.Uploaded = false;
    QCOMPARE(BytesOf(PackTopRecord(made)).right(2), QByteArray::fromHex("0000"));
}

void TopRecordTest::StoredNames_data()
{
    QTest::addColumn<QByteArray>("name");    // UTF-8
    QTest::addColumn<QByteArray>("stored");  // the 20 bytes on disk
    QTest::addColumn<QByteArray>("readBack");

    QTest::newRow("20 characters stored whole")
        << QByteArray("ABCDEFGHIJKLMNOPQRST") << QByteArray("ABCDEFGHIJKLMNOPQRST") << QByteArray("ABCDEFGHIJKLMNOPQRST");
    QTest::newRow("25 characters lose the last 5")
        << QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXY") << QByteArray("ABCDEFGHIJKLMNOPQRST")
        << QByteArray("ABCDEFGHIJKLMNOPQRST");
    QTest::newRow("3 characters and 17 blanks") << QByteArray("Bob") << Pad("Bob") << Pad("Bob");
    QTest::newRow("empty") << QByteArray() << Pad("") << Pad("");
    QTest::newRow("Windows-1252: one byte each") << QByteArray("Zoë €") << Pad("Zo\xEB \x80") << PadText("Zoë €");
    QTest::newRow("22 Windows-1252 characters cut to 20")
        << QByteArray("éééééééééééééééééééééé") << QByteArray(20, '\xE9') << QByteArray("éééééééééééééééééééé");
    // Ł does not exist in Windows-1252, so the whole name is stored as UTF-8: C5 81 and five
    // letters make 7 bytes, followed by 13 blanks.
    QTest::newRow("outside Windows-1252: UTF-8") << QByteArray("Łukasz") << Pad("\xC5\x81ukasz") << Pad("Łukasz");
    QTest::newRow("UTF-8 cut at a character boundary")  // 7 characters of 3 bytes: 6 fit
        << QByteArray("東京都千代田区") << Pad("東京都千代田") << Pad("東京都千代田");
    // Nine characters of 2 bytes make 18, and the next would end at byte 22. It is dropped whole,
    // and two blanks fill the space.
    QTest::newRow("four-byte character that does not fit")
        << QByteArray("ŁŁŁŁŁŁŁŁŁ😀") << Pad("ŁŁŁŁŁŁŁŁŁ") << Pad("ŁŁŁŁŁŁŁŁŁ");
    // In Windows-1252 these two characters would be C3 A9, which is also the UTF-8 form of é and
    // would read back as that. Stored as UTF-8 they take four bytes and stay distinct.
    QTest::newRow("Windows-1252 bytes that look like UTF-8 go out as UTF-8")
        << QByteArray("Ã©") << Pad("\xC3\x83\xC2\xA9") << Pad("Ã©");
    // Each invalid byte turns into the three bytes EF BF BD, so 1 + 3 + 3 = 7 bytes stand before
    // the blanks.
    QTest::newRow("invalid input bytes become U+FFFD")
        << QByteArray("A\xFF\xFE") << Pad("A\xEF\xBF\xBD\xEF\xBF\xBD") << Pad("A\uFFFD\uFFFD");
}

void TopRecordTest::StoredNames()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, readBack);
    // This checks the row itself: a stored value of another length would be a mistake in the
    // table.
    QCOMPARE(stored.size(), TopNameLength);

    const auto bytes = EncodeTopName(std::string_view(name.constData(), static_cast<std::size_t>(name.size())));
    QCOMPARE(QByteArray(bytes.data(), TopNameLength), stored);
    QCOMPARE(QByteArray::fromStdString(DecodeTopName(bytes)), readBack);
}

void TopRecordTest::NamesReadBack_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("Windows-1252 file") << Pad("M\xFCller \x80\x99") << PadText("Müller €™");
    // Windows-1252 assigns no character to these five bytes, so they must come back as the control
    // characters with the same numbers.
    QTest::newRow("unassigned Windows-1252 bytes") << Pad("\x81\x8D\x8F\x90\x9D")
                                                   << PadText("\u0081\u008D\u008F\u0090\u009D");
    QTest::newRow("NULs") << QByteArray(20, '\0') << QByteArray(20, '\0');
    // C5 opens a two-byte UTF-8 character, but a blank follows it. The name is therefore not valid
    // UTF-8 and is read one byte at a time, where C5 is Å.
    QTest::newRow("UTF-8 cut inside a character reads as Windows-1252")
        << Pad("abcdefghijklmnopqr\xC5") << QByteArray("abcdefghijklmnopqrÅ ");
}

void TopRecordTest::NamesReadBack()
{
    QFETCH(QByteArray, stored);
    QFETCH(QByteArray, text);
    QCOMPARE(QByteArray::fromStdString(DecodeTopName(NameBytes(stored))), text);
}

// The times run from the first to the last second of one day, so a date that was rounded instead
// of cut would land on the 16th and fail.
void TopRecordTest::EntryStoresDayAtMidnight_data()
{
    QTest::addColumn<double>("now");
    QTest::newRow("00:00:00") << OleDateFromCivil(2024, 3, 15, 0, 0, 0);
    QTest::newRow("12:30:00") << OleDateFromCivil(2024, 3, 15, 12, 30, 0);
    QTest::newRow("23:59:00") << OleDateFromCivil(2024, 3, 15, 23, 59, 0);
    QTest::newRow("23:59:59") << OleDateFromCivil(2024, 3, 15, 23, 59, 59);
}

void TopRecordTest::EntryStoresDayAtMidnight()
{
    QFETCH(double, now);
    FixedClock clock(now);
    Random random(clock, 7);

    const TopRecord record = MakeTopRecord("Ann", 4321, 3725, random, clock);
    QCOMPARE(record.RecordDate, OleDateFromCivil(2024, 3, 15));
    QCOMPARE(DecodeTopScore(record), std::int16_t{4321});
    QCOMPARE(record.PlaySeconds, 3725);
    QVERIFY(!record.Uploaded);
    QCOMPARE(StoredName(record), QByteArray("Ann                 "));
}

void TopRecordTest::DivisorsRunFrom50To200()
{
    FixedClock clock(OleDateFromCivil(2024, 3, 15, 10, 0, 0));
    Random random(clock, 11);
    std::set<int> keys;
    for (int i = 0; i < 30000; ++i) {
        // Moves the clock on by one second per entry. 30000 seconds after 10:00 it is 18:20, still
        // the same day.
        clock.Set(clock.Now() + 1.0 / 86400.0);
        const TopRecord record = MakeTopRecord("A", 500, 60, random, clock);
        QVERIFY(record.ScoreKey >= TopScoreKeyMin && record.ScoreKey <= TopScoreKeyMax);
        keys.insert(record.ScoreKey);
    }
    // From 50 to 200 there are 151 divisors. An even spread of 30000 draws gives each about 199,
    // so a missing one points to wrong limits.
    QCOMPARE(keys.size(), std::size_t{151});  // both ends are drawn too
}

void TopRecordTest::EntriesWithOneScoreUsuallyDiffer()
{
    // All in one second, so only the generator's running state tells the entries apart.
    FixedClock clock(OleDateFromCivil(2024, 3, 15, 10, 0, 0));
    Random random(clock, 3);
    int differing = 0;
    TopRecordBytes previous = PackTopRecord(MakeTopRecord("Ann", 777, 300, random, clock));
    for (int i = 0; i < 100; ++i) {
        const TopRecordBytes bytes = PackTopRecord(MakeTopRecord("Ann", 777, 300, random, clock));
        if (bytes != previous) ++differing;
        previous = bytes;
    }
    // These entries can differ only in the divisor and the score parts made with it. Among 151
    // equally likely divisors two neighbours agree about once in 151 times, so a limit of 95 in
    // 100 leaves room for chance.
    QVERIFY2(differing >= 95, qPrintable(QString::number(differing)));
}

void TopRecordTest::DefaultEntry()
{
    FixedClock clock(OleDateFromCivil(2024, 3, 15, 23, 59, 0));
    Random random(clock, 5);
    const TopRecord record = MakeDefaultTopRecord(random, clock);
    QCOMPARE(DecodeTopScore(record), std::int16_t{10});
    QCOMPARE(record.PlaySeconds, 900);
    QVERIFY(record.Uploaded);
    QCOMPARE(StoredName(record), QByteArray("vantorix.test       "));
    QCOMPARE(record.RecordDate, OleDateFromCivil(2024, 3, 15));
    QCOMPARE(BytesOf(PackTopRecord(record)).right(2), QByteArray::fromHex("ffff"));
}

// A score decodes as (part 1 - 3719) * divisor + (-part 2 - 1187), and a result below 0 or above
// 32767 must read as 0.
void TopRecordTest::DamagedScoresReadAsZero_data()
{
    QTest::addColumn<int>("scorePart1");
    QTest::addColumn<int>("scoreKey");
    QTest::addColumn<int>("scorePart2");
    QTest::addColumn<int>("score");

    // The product is 0 and the remainder is -1187, so the result is negative and reads as 0.
    QTest::newRow("all zero bytes") << 0 << 0 << 0 << 0;
    QTest::newRow("divisor 0, in range") << 0 << 0 << -(TopScoreAddend2 + 5) << 5;
    // 1000 * 200 = 200000 does not fit a 16-bit score. Cutting it to 16 bits would yield a false
    // score instead of 0.
    QTest::newRow("above 32767") << TopScoreAddend1 + 1000 << 200 << -TopScoreAddend2 << 0;
    QTest::newRow("negative") << TopScoreAddend1 - 1 << 100 << -TopScoreAddend2 << 0;
    QTest::newRow("extreme fields") << -32768 << -32768 << 32767 << 0;
    // 29048 * 32767 is about 952 million, far past 16 bits but still within a 32-bit integer.
    QTest::newRow("largest product") << 32767 << 32767 << -32768 << 0;
    // 163 * 200 + 167 = 32767, the highest score that must still be accepted.
    QTest::newRow("32767 exactly") << TopScoreAddend1 + 163 << 200 << -(167 + TopScoreAddend2) << 32767;
}

void TopRecordTest::DamagedScoresReadAsZero()
{
    QFETCH(int, scorePart1);
    QFETCH(int, scoreKey);
    QFETCH(int, scorePart2);
    QFETCH(int, score);
    TopRecord record;
    record.ScorePart1 = static_cast<std::int16_t>(scorePart1);
    record.ScoreKey = static_cast<std::int16_t>(scoreKey);
    record.ScorePart2 = static_cast<std::int16_t>(scorePart2);
    QCOMPARE(int{DecodeTopScore(record)}, score);
}

QTEST_APPLESS_MAIN(TopRecordTest)
#include "tst_toprecord.moc"
