/*
 * Exercises the upload of unsent entries, from the text helpers that format single values up to
 * whole runs of UpLoadScores. WriteList() stores 48 records in a fresh folder; UpLoadScores then
 * reads them, hands one URL per unsent entry to a poster callback, and marks the entries whose
 * post returned true. The poster is either a lambda that counts calls or collects URLs, or
 * RealPost() talking to a local HttpTestServer. Tests then check the requests, the outcome, the
 * progress steps and the file as it was left.
 */
#include "fixedclock.h"
#include "base/random.h"
#include "httptestserver.h"
#include "platform/net/httppost.h"
#include "scores/toptext.h"
#include "scores/topfile.h"
#include "scores/topname.h"
#include "scores/upload.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

namespace {

const double Today = OleDateFromCivil(2024, 3, 15, 18, 45, 10);

QByteArray ReadWholeFile(const fs::path& folder)
{
    QFile file(QString::fromStdString((folder / TopFileName).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The query's pairs in order, each value still encoded.
std::vector<std::pair<std::string, std::string>> Pairs(const std::string& query)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    // The <= lets an empty last piece count as a pair, so a stray & at the end shows up as an
    // extra empty key. The loop still ends: the last piece sets end to the size and start to one
    // past it.
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        const std::size_t equals = pair.find('=');
        // Splits at the first equals sign, so later ones stay in the value. Without one, substr(0,
        // npos) takes the whole piece as the key and the value is empty.
        pairs.emplace_back(pair.substr(0, equals), equals == std::string::npos ? "" : pair.substr(equals + 1));
        start = end + 1;
    }
    return pairs;
}

// The map loses the order of the keys and keeps the last value of a repeated one; a test that
// cares about either must use Pairs().
std::map<std::string, std::string> Query(const RecordedRequest& request)
{
    std::map<std::string, std::string> map;
    for (const auto& [key, value] : Pairs(request.Query)) map[key] = value;
    return map;
}

// A poster on the real HTTP request, with short timeouts for the tests that wait on a dead server.
UploadPost RealPost(HttpRequest& request)
{
    // The returned poster holds a reference, so the HttpRequest must outlive it. Only Completed is
    // passed on: an answer with an error status still counts as a finished post.
    return [&request](const std::string& url) {
        return request.PostWithoutBody(url, {std::string(UploadContentType)}).Completed;
    };
}

}  // namespace

class UploadTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void FormatPlayTimeTable_data();
    void FormatPlayTimeTable();
    void RecordDayTable_data();
    void RecordDayTable();
    void PercentEncodeTable_data();
    void PercentEncodeTable();
    void ScoreServerBaseTable_data();
    void ScoreServerBaseTable();
    void UploadUrlHasKeysInOrder();
    void NothingUnsentSendsNothing();
    void UnsentEntriesGoInRecordOrderWithTheirLevel();
    void ValuesCannotAddOrChangeKeys_data();
    void ValuesCannotAddOrChangeKeys();
    void AnyStatusMarksSentAndSecondUploadSendsNothing();
    void AddressIsTheOneAtTheStart();
    void FailedRequestStopsTheUpload();
    void DeadServerLeavesFileWhole_data();
    void DeadServerLeavesFileWhole();
    void UnreadableFileSendsNothing();
    void AnotherWriterDuringTheRequests();

private:
    // Writes the 48 records: defaults (sent), with unsent entries at the given records (1..48).
    void WriteList(const std::vector<int>& unsent, const std::vector<std::string>& names = {});

    std::unique_ptr<QTemporaryDir> dir_;
    fs::path data_;
    // Must be declared before random_, which is built from it. Both live as long as the test
    // object and are not reset by init().
    FixedClock clock_{Today};
    Random random_{clock_, 7};
};

void UploadTest::initTestCase()
{
    // Done once before any request, because a proxy setting from the environment could send
    // requests for the local server somewhere else.
    UnsetProxyEnvironment();
}

void UploadTest::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    data_ = dir_->path().toStdString();
}

// Names are matched to unsent by position, not by record number: {41, 9, 48} with {"Sixth",
// "Second", "Last"} gives record 9 the name "Second". Where names runs out, the entry is called
// "Player r".
void UploadTest::WriteList(const std::vector<int>& unsent, const std::vector<std::string>& names)
{
    TopList records;
    for (TopRecord& record : records) record = MakeDefaultTopRecord(random_, clock_);
    for (std::size_t i = 0; i < unsent.size(); ++i) {
        const int r = unsent[i];
        const std::string name = i < names.size() ? names[i] : "Player " + std::to_string(r);
        // Points and time are derived from the record number, so a request can be traced to its
        // entry: record 41 has 141 points and 60 * 41 + 5 = 2465 seconds, sent as 0h41m5s.
        records[static_cast<std::size_t>(r - 1)] =
            MakeTopRecord(name, static_cast<std::int16_t>(100 + r), 60 * r + 5, random_, clock_);
    }
    QVERIFY(WriteTopList(data_, records));
}

void UploadTest::FormatPlayTimeTable_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "0h0m0s";
    QTest::newRow("59") << 59 << "0h0m59s";
    QTest::newRow("default entry") << 900 << "0h15m0s";
    QTest::newRow("an hour") << 3600 << "1h0m0s";
    QTest::newRow("3725") << 3725 << "1h2m5s";
    // Hours are not carried into days: 100000 = 27 * 3600 + 46 * 60 + 40. The next row does the
    // same with the largest int, and a negative time is shown as zero.
    QTest::newRow("past a day") << 100000 << "27h46m40s";
    QTest::newRow("largest") << 2147483647 << "596523h14m7s";
    QTest::newRow("damaged, negative") << -5 << "0h0m0s";
}

void UploadTest::FormatPlayTimeTable()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatPlayTime(seconds)), text);
}

void UploadTest::RecordDayTable_data()
{
    QTest::addColumn<double>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("an entry's day") << OleDateFromCivil(2024, 3, 15) << "2024-03-15";
    QTest::newRow("late in the day") << OleDateFromCivil(2024, 2, 29, 23, 59, 59) << "2024-02-29";
    QTest::newRow("day zero") << 0.0 << "1899-12-30";
    // The day is rounded down, not toward zero: -1.5 becomes -2, two days before 1899-12-30.
    // Cutting off the fraction would give the 29th.
    QTest::newRow("before day zero") << -1.5 << "1899-12-28";
    QTest::newRow("damaged: not a number") << std::nan("") << "1899-12-30";
    // Values out of range are held at the first or last supported day. Converting such a double to
    // an integer without that limit would be undefined behaviour in C++.
    QTest::newRow("damaged: far future") << 1e300 << "9999-12-31";
    QTest::newRow("damaged: far past") << -1e300 << "0100-01-01";
    QTest::newRow("damaged: infinite") << HUGE_VAL << "9999-12-31";
}

void UploadTest::RecordDayTable()
{
    QFETCH(double, date);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatRecordDay(date)), text);
}

void UploadTest::PercentEncodeTable_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");
    QTest::newRow("unreserved stay") << "Az09-._~" << "Az09-._~";
    QTest::newRow("blank") << "Ann Lee" << "Ann%20Lee";
    // Left as they are, these two characters would end the value and start a second level key in
    // the query.
    QTest::newRow("ampersand and equals") << "a&level=6" << "a%26level%3D6";
    QTest::newRow("plus, percent, hash, question") << "+%#?" << "%2B%25%23%3F";
    QTest::newRow("slash and colon") << "http://x/" << "http%3A%2F%2Fx%2F";
    QTest::newRow("line break") << "a\r\nb" << "a%0D%0Ab";
    // Encoding works on UTF-8 bytes, not characters: ß is the two bytes C3 9F and so becomes two
    // escapes, with hex digits in capitals.
    QTest::newRow("UTF-8 bytes") << "Straße é" << "Stra%C3%9Fe%20%C3%A9";
    QTest::newRow("empty") << "" << "";
}

void UploadTest::PercentEncodeTable()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(QString::fromStdString(PercentEncode(text.toStdString())), encoded);
}

void UploadTest::ScoreServerBaseTable_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("base");
    const QString fallback = QString::fromLatin1(DefaultScoreServer.data(), DefaultScoreServer.size());
    QTest::newRow("http host") << "http://scores.example.org" << "http://scores.example.org";
    QTest::newRow("https with port") << "https://scores.example.org:8443" << "https://scores.example.org:8443";
    // The upload path begins with a slash of its own, so keeping this one would put two in a row
    // into the URL.
    QTest::newRow("final slash dropped") << "http://127.0.0.1:8080/" << "http://127.0.0.1:8080";
    QTest::newRow("scheme in capitals") << "HTTP://Example.org" << "http://Example.org";
    QTest::newRow("blanks around") << "  http://example.org  " << "http://example.org";
    QTest::newRow("ipv6") << "http://[::1]:81" << "http://[::1]:81";
    QTest::newRow("empty") << "" << fallback;
    QTest::newRow("no scheme") << "www.example.org" << fallback;
    QTest::newRow("ftp") << "ftp://example.org" << fallback;
    QTest::newRow("file") << "file:///etc/passwd" << fallback;
    // A base may hold only scheme, host and port, because the upload path is appended to it. After
    // a base ending in ?level=9, that path would become part of the query instead.
    QTest::newRow("a path") << "http://example.org/other" << fallback;
    QTest::newRow("a query") << "http://example.org?level=9" << fallback;
    QTest::newRow("user info") << "http://user:pw@example.org" << fallback;
    QTest::newRow("no host") << "http://" << fallback;
    QTest::newRow("port out of range") << "http://example.org:70000" << fallback;
    QTest::newRow("blank in host") << "http://exa mple.org" << fallback;
}

void UploadTest::ScoreServerBaseTable()
{
    QFETCH(QString, setting);
    QFETCH(QString, base);
    QCOMPARE(QString::fromStdString(ScoreServerBase(setting.toStdString())), base);
}

void UploadTest::UploadUrlHasKeysInOrder()
{
    TopRecord record = MakeTopRecord("Bob", 1234, 3725, random_, clock_);
    // The stored name is padded with blanks, yet only Bob is sent. The 3725 seconds are 1 * 3600 +
    // 2 * 60 + 5.
    QCOMPARE(BuildUploadUrl("http://s.example", 2, record, "Home Town"),
             std::string("http://s.example/vantorix/upload.asp?level=2&playername=Bob&upscore=1234&update=2024-03-15"
                         "&uptime=1h2m5s&address=Home%20Town"));
}

void UploadTest::NothingUnsentSendsNothing()
{
    WriteList({});
    const QByteArray before = ReadWholeFile(data_);
    std::vector<std::int16_t> steps;
    int posts = 0;
    // The comma expression counts the call and then reports the post as completed, so a wrongly
    // sent entry would show in posts.
    const UploadOutcome outcome = UpLoadScores(
        data_, "http://s.example", "x", random_, clock_, [&](const std::string&) { return ++posts, true; },
        [&](std::int16_t value) { steps.push_back(value); });
    QCOMPARE(posts, 0);
    QCOMPARE(outcome.Sent, 0);
    // Written is true here although there was nothing to mark; it turns false when the file cannot
    // be read, as UnreadableFileSendsNothing() checks.
    QVERIFY(outcome.Written);
    QCOMPARE(ReadWholeFile(data_), before);
    QVERIFY(!fs::exists(data_ / TopScratchFileName));
    // The bar: 2 when the file is open, then 3..50, one step per record.
    QCOMPARE(steps.size(), std::size_t{49});
    // 49 steps in all: index 0 must hold 2 and index 48 must hold 50, with no value skipped or
    // repeated.
    for (std::size_t i = 0; i < steps.size(); ++i) QCOMPARE(steps[i], static_cast<std::int16_t>(i + 2));
}

void UploadTest::UnsentEntriesGoInRecordOrderWithTheirLevel()
{
    // Record 9 is list 2, 41 and 48 are list 6; the reset entries around them are never sent.
    WriteList({41, 9, 48}, {"Sixth", "Second", "Last"});
    HttpTestServer server;
    HttpRequest request;
    const UploadOutcome outcome = UpLoadScores(data_, server.Base(), "Here", random_, clock_, RealPost(request), {});
    QCOMPARE(outcome.Sent, 3);
    QCOMPARE(outcome.FailedRecord, 0);

    const auto requests = server.Requests();
    QCOMPARE(requests.size(), std::size_t{3});
    // Sorted by record number, unlike the order passed to WriteList(). The level is (r - 1) / 8 +
    // 1, so record 9 gives 2, and 41 and 48 both give 6.
    const std::vector<std::pair<std::string, std::string>> expected = {{"2", "Second"}, {"6", "Sixth"}, {"6", "Last"}};
    const std::vector<int> records = {9, 41, 48};
    for (std::size_t i = 0; i < 3; ++i) {
        const RecordedRequest& r = requests[i];
        QCOMPARE(r.Method, std::string("POST"));
        QCOMPARE(r.Path, std::string("/vantorix/upload.asp"));
        QCOMPARE(r.Header("Content-Type"), std::string("application/x-www-form-urlencoded"));
        QVERIFY(r.Body.empty());
        auto query = Query(r);
        QCOMPARE(query["level"], expected[i].first);
        QCOMPARE(query["playername"], expected[i].second);
        QCOMPARE(query["upscore"], std::to_string(100 + records[i]));
        QCOMPARE(query["update"], std::string("2024-03-15"));
        QCOMPARE(query["uptime"], FormatPlayTime(60 * records[i] + 5));
        QCOMPARE(query["address"], std::string("Here"));
    }
    const TopList after = ReadTopList(data_, random_, clock_);
    for (const TopRecord& record : after) QVERIFY(record.Uploaded);
}

void UploadTest::ValuesCannotAddOrChangeKeys_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("sentName");
    QTest::addColumn<QString>("sentAddress");
    QTest::newRow("three letters, blank-padded") << "Bob" << "x" << "Bob" << "x";
    QTest::newRow("blank inside") << "Ann Lee" << "Main Street 1" << "Ann%20Lee" << "Main%20Street%201";
    QTest::newRow("ampersand") << "Tom & Jerry" << "a&b" << "Tom%20%26%20Jerry" << "a%26b";
    QTest::newRow("a key smuggled in") << "x&level=9&upscore=9" << "y&address=z" << "x%26level%3D9%26upscore%3D9"
                                       << "y%26address%3Dz";
    QTest::newRow("beyond ASCII, as UTF-8") << "Jörg 李" << "Straße" << "J%C3%B6rg%20%E6%9D%8E" << "Stra%C3%9Fe";
    // Only the padding at the end of a name is dropped. Blanks in front are part of it, and an
    // address of a single blank is sent as it is.
    QTest::newRow("leading blanks stay") << "  Al" << " " << "%20%20Al" << "%20";
}

void UploadTest::ValuesCannotAddOrChangeKeys()
{
    QFETCH(QString, name);
    QFETCH(QString, address);
    QFETCH(QString, sentName);
    QFETCH(QString, sentAddress);
    WriteList({5}, {name.toStdString()});
    HttpTestServer server;
    HttpRequest request;
    UpLoadScores(data_, server.Base(), address.toStdString(), random_, clock_, RealPost(request), {});
    const auto requests = server.Requests();
    QCOMPARE(requests.size(), std::size_t{1});
    // Pairs() is used because a map would hide a repeated key, which is just what a smuggled value
    // would produce.
    const auto pairs = Pairs(requests[0].Query);
    std::vector<std::string> keys;
    for (const auto& pair : pairs) keys.push_back(pair.first);
    // Checked before the values, since a mismatch ends the test here and pairs[5] is not read from
    // a shorter list.
    QCOMPARE(keys, (std::vector<std::string>{"level", "playername", "upscore", "update", "uptime", "address"}));
    QCOMPARE(QString::fromStdString(pairs[1].second), sentName);
    QCOMPARE(QString::fromStdString(pairs[5].second), sentAddress);
}

void UploadTest::AnyStatusMarksSentAndSecondUploadSendsNothing()
{
    WriteList({1, 2});
    // The server answers each request with status 500. The entries still count as sent, so the
    // second run finds nothing to post and the server's total stays at 2.
    HttpTestServer server(HttpTestServer::Mode::Answer, 500);
    HttpRequest request;
    QCOMPARE(UpLoadScores(data_, server.Base(), "x", random_, clock_, RealPost(request), {}).Sent, 2);
    const QByteArray afterFirst = ReadWholeFile(data_);
    QCOMPARE(UpLoadScores(data_, server.Base(), "x", random_, clock_, RealPost(request), {}).Sent, 0);
    QCOMPARE(server.Requests().size(), std::size_t{2});
    QCOMPARE(ReadWholeFile(data_), afterFirst);
}

void UploadTest::AddressIsTheOneAtTheStart()
{
    WriteList({3, 4, 5});
    std::string box = "home";
    std::vector<std::string> urls;
    // The poster changes box after the first URL. If the upload read the caller's string again for
    // each entry, the second and third URLs would end in away.
    UpLoadScores(data_, "http://s.example", box, random_, clock_,
                 [&](const std::string& url) {
                     urls.push_back(url);
                     box = "away";  // the box changes while the upload runs
                     return true;
                 },
                 {});
    QCOMPARE(urls.size(), std::size_t{3});
    for (const std::string& url : urls) QVERIFY2(url.ends_with("&address=home"), url.c_str());
}

void UploadTest::FailedRequestStopsTheUpload()
{
    // The second request cannot complete: the first entry is marked, the rest stay as they were.
    WriteList({2, 10, 30, 47});
    const TopList before = ReadTopList(data_, random_, clock_);
    int posts = 0;
    std::vector<std::int16_t> steps;
    const UploadOutcome outcome = UpLoadScores(
        data_, "http://s.example", "x", random_, clock_, [&](const std::string&) { return ++posts == 1; },
        [&](std::int16_t value) { steps.push_back(value); });
    QCOMPARE(posts, 2);
    QCOMPARE(outcome.Sent, 1);
    QCOMPARE(outcome.FailedRecord, 10);
    QVERIFY(outcome.Written);
    const TopList after = ReadTopList(data_, random_, clock_);
    for (int r = 1; r <= TopRecordCount; ++r) {
        TopRecord expected = before[static_cast<std::size_t>(r - 1)];
        if (r == 2) expected.Uploaded = true;
        QCOMPARE(after[static_cast<std::size_t>(r - 1)], expected);
    }
    // The progress bar still runs to its end after a failure, so it is not left standing part of
    // the way.
    QCOMPARE(steps.back(), std::int16_t{50});
}

void UploadTest::DeadServerLeavesFileWhole_data()
{
    QTest::addColumn<bool>("silent");
    QTest::newRow("refused port") << false;
    QTest::newRow("accepts, never answers") << true;
}

void UploadTest::DeadServerLeavesFileWhole()
{
    QFETCH(bool, silent);
    WriteList({1, 12, 40});
    const QByteArray before = ReadWholeFile(data_);
    // Declared outside the if so that the server lives until the checks below. It stays null in
    // the refused-port row, which has no server to ask for its requests.
    std::unique_ptr<HttpTestServer> server;
    std::string base = "http://127.0.0.1:" + std::to_string(HttpTestServer::RefusedPort());
    if (silent) {
        server = std::make_unique<HttpTestServer>(HttpTestServer::Mode::Silent);
        base = server->Base();
    }
    // Short timeouts keep the row with the silent server brief, as that post can only end by
    // running out of time.
    HttpRequest request(HttpTimeouts{500, 800});
    int posts = 0;
    const auto start = std::chrono::steady_clock::now();
    const UploadOutcome outcome =
        UpLoadScores(data_, base, "x", random_, clock_,
                     [&](const std::string& url) { return ++posts, RealPost(request)(url); }, {});
    const auto took = std::chrono::steady_clock::now() - start;
    QCOMPARE(posts, 1);  // one timeout, not one per entry
    QCOMPARE(outcome.Sent, 0);
    QCOMPARE(outcome.FailedRecord, 1);
    QCOMPARE(ReadWholeFile(data_), before);
    QVERIFY(!fs::exists(data_ / TopScratchFileName));
    if (server) QCOMPARE(server->Requests().size(), std::size_t{1});
    QVERIFY(took < std::chrono::seconds(30));  // not a speed measure: it did not wait forever
}

void UploadTest::UnreadableFileSendsNothing()
{
    // A folder where the file should be: nothing is read, nothing sent, nothing replaced.
    fs::create_directory(data_ / TopFileName);
    int posts = 0;
    const UploadOutcome outcome = UpLoadScores(data_, "http://s.example", "x", random_, clock_,
                                               [&](const std::string&) { return ++posts, true; }, {});
    QCOMPARE(posts, 0);
    // Sent would be 0 for a file with nothing unsent as well; Written is what tells the two cases
    // apart.
    QVERIFY(!outcome.Written);
    QVERIFY(fs::is_directory(data_ / TopFileName));
}

void UploadTest::AnotherWriterDuringTheRequests()
{
    // While the first request is out, another copy of the game enters a new unsent entry at the top
    // of list 1: the file is free for it, the sent entries are marked where they now lie, and the
    // newcomer stays unsent for the next upload.
    WriteList({3, 20});
    const TopList before = ReadTopList(data_, random_, clock_);
    TopRecord newcomer = MakeTopRecord("Newcomer", 5000, 100, random_, clock_);
    int posts = 0;
    bool otherWriterDone = false;
    const auto enterNewcomer = [&](TopList& records) {
        // Shifts the first seven entries of list 1 down by one and drops the eighth, a reset entry
        // here. The ranges overlap, so the move has to run from the back.
        std::move_backward(records.begin(), records.begin() + 7, records.begin() + 8);
        records[0] = newcomer;
    };
    const UploadOutcome outcome = UpLoadScores(data_, "http://s.example", "x", random_, clock_,
                                               [&](const std::string&) {
                                                   // Runs inside the first post, when the upload has
                                                   // read its list but not yet marked anything. The
                                                   // rewrite can succeed only if the upload does not
                                                   // hold the file during a request.
                                                   if (++posts == 1)
                                                       otherWriterDone =
                                                           RewriteTopList(data_, random_, clock_, enterNewcomer);
                                                   return true;
                                               },
                                               {});
    QVERIFY(otherWriterDone);
    // Two and not three: the entries to send were chosen before the newcomer was written.
    QCOMPARE(outcome.Sent, 2);
    QVERIFY(outcome.Written);
    const TopList after = ReadTopList(data_, random_, clock_);
    QCOMPARE(after[0], newcomer);
    // Index i now holds what was at i - 1, so old record 3 is found at index 3. For reset entries,
    // setting Uploaded changes nothing, as they already count as sent.
    for (int i = 1; i < 8; ++i) {
        TopRecord expected = before[static_cast<std::size_t>(i - 1)];
        expected.Uploaded = true;  // record 3 moved to slot 4 and was marked there
        QCOMPARE(after[static_cast<std::size_t>(i)], expected);
    }
    // The other lists did not move, so record 20 must be marked at its old place, index 19.
    for (int i = 8; i < TopRecordCount; ++i) {
        TopRecord expected = before[static_cast<std::size_t>(i)];
        expected.Uploaded = true;
        QCOMPARE(after[static_cast<std::size_t>(i)], expected);
    }
}

QTEST_GUILESS_MAIN(UploadTest)
#include "tst_upload.moc"
