/*
 * Sends POST requests through HttpRequest to servers on the local machine and compares the reply
 * with what the server recorded. A reply counts as completed once an answer has arrived, whatever
 * its status; refusals, timeouts, aborts and failed certificate checks leave it uncompleted. Most
 * tests start their own HttpTestServer, build a URL from its Base() and then look at Requests(),
 * which tells a request that never left from one that got no answer. The proxy settings are
 * cleared before the first test, as the rest relies on direct connections.
 */
#include "httptestserver.h"
#include "platform/net/httppost.h"

#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <curl/curl.h>

#include <atomic>
#include <chrono>

namespace {

// Header lines are handed over with each call and not kept in the request object, so the tests can
// check that a line goes out once per request.
const std::vector<std::string> FormHeader = {"Content-Type: application/x-www-form-urlencoded"};

}  // namespace

class HttpPostTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void PostCarriesQueryHeaderAndNoBody();
    void AnyStatusCompletes_data();
    void AnyStatusCompletes();
    void OneRequestObjectServesMany();
    void RefusedPortDoesNotComplete();
    void SilentServerTimesOut();
    void SlowAnswerWithinTheTimeoutCompletes();
    void AbortEndsTheRequest_data();
    void AbortEndsTheRequest();
    void UnknownHostDoesNotComplete();
    void OtherSchemesAreNotSpoken_data();
    void OtherSchemesAreNotSpoken();
    void HttpsChecksTheServersCertificate();
};

// Qt Test runs this once before the other slots. libcurl takes proxies from the environment, and
// with one set the requests meant for this machine could go to the proxy, which might even answer
// for a port that nobody listens on.
void HttpPostTest::initTestCase()
{
    UnsetProxyEnvironment();
}

void HttpPostTest::PostCarriesQueryHeaderAndNoBody()
{
    HttpTestServer server;
    HttpRequest request;
    // The name holds an escaped ampersand. The query has to arrive exactly as written: unescaped
    // on the way, A%26B would become A&B and the server would see a further parameter B.
    const HttpReply reply = request.PostWithoutBody(server.Base() + "/vantorix/upload.asp?level=1&playername=A%26B",
                                                    FormHeader);
    QVERIFY2(reply.Completed, reply.Error.c_str());
    QCOMPARE(reply.Status, 200L);

    const auto requests = server.Requests();
    // Checked before the first element is used: QCOMPARE leaves the test on failure, so an empty
    // list is never indexed.
    QCOMPARE(requests.size(), std::size_t{1});
    const RecordedRequest& r = requests[0];
    QCOMPARE(r.Method, std::string("POST"));
    QCOMPARE(r.Path, std::string("/vantorix/upload.asp"));
    QCOMPARE(r.Query, std::string("level=1&playername=A%26B"));
    QCOMPARE(r.HeaderCount("Content-Type"), 1);
    QCOMPARE(r.Header("Content-Type"), std::string("application/x-www-form-urlencoded"));
    // A POST without a body still has to state a length of zero, or the server could not tell that
    // nothing more follows.
    QCOMPARE(r.Header("Content-Length"), std::string("0"));
    QCOMPARE(r.Header("Expect"), std::string());
    QVERIFY(r.Body.empty());
}

void HttpPostTest::AnyStatusCompletes_data()
{
    QTest::addColumn<int>("status");
    QTest::newRow("ok") << 200;
    QTest::newRow("not found") << 404;
    QTest::newRow("server error") << 500;
    // The redirects are separate rows because HTTP clients treat them differently: after 301 and
    // 302 many turn a POST into a GET, while 307 keeps the method. Here none of them may lead to a
    // second request.
    QTest::newRow("redirect is not followed") << 302;
    QTest::newRow("moved for good, not followed") << 301;
    QTest::newRow("temporary redirect, not followed") << 307;
}

void HttpPostTest::AnyStatusCompletes()
{
    QFETCH(int, status);
    HttpTestServer server(HttpTestServer::Mode::Answer, status);
    // Every reply points elsewhere on the same server: a followed redirect would be a second request.
    server.SetLocation(server.Base() + "/elsewhere");
    HttpRequest request;
    const HttpReply reply = request.PostWithoutBody(server.Base() + "/x", FormHeader);
    QVERIFY(reply.Completed);
    QCOMPARE(reply.Status, static_cast<long>(status));
    const auto requests = server.Requests();
    QCOMPARE(requests.size(), std::size_t{1});
    QCOMPARE(requests[0].Path, std::string("/x"));
}

// Reuses one object for three requests, numbered in the query so that their order shows. A header
// count of 1 in each shows that the header lines do not pile up from call to call.
void HttpPostTest::OneRequestObjectServesMany()
{
    HttpTestServer server;
    HttpRequest request;
    for (int i = 1; i <= 3; ++i)
        QVERIFY(request.PostWithoutBody(server.Base() + "/n?i=" + std::to_string(i), FormHeader).Completed);
    const auto requests = server.Requests();
    QCOMPARE(requests.size(), std::size_t{3});
    for (int i = 1; i <= 3; ++i) {
        QCOMPARE(requests[static_cast<std::size_t>(i - 1)].Query, "i=" + std::to_string(i));
        QCOMPARE(requests[static_cast<std::size_t>(i - 1)].HeaderCount("Content-Type"), 1);
    }
}

void HttpPostTest::RefusedPortDoesNotComplete()
{
    HttpRequest request;
    // The connection itself fails here, so there is no status to look at, and the reply has to say
    // why in its error text.
    const std::string url = "http://127.0.0.1:" + std::to_string(HttpTestServer::RefusedPort()) + "/x";
    const HttpReply reply = request.PostWithoutBody(url, FormHeader);
    QVERIFY(!reply.Completed);
    QVERIFY(!reply.Error.empty());
}

void HttpPostTest::SilentServerTimesOut()
{
    HttpTestServer server(HttpTestServer::Mode::Silent);
    HttpRequest request(HttpTimeouts{500, 800});
    const auto start = std::chrono::steady_clock::now();
    const HttpReply reply = request.PostWithoutBody(server.Base() + "/x", FormHeader);
    const auto took = std::chrono::steady_clock::now() - start;
    QVERIFY(!reply.Completed);
    // The one recorded request shows that connecting and sending worked, so it was the wait for
    // the answer that ran out.
    QCOMPARE(server.Requests().size(), std::size_t{1});
    // Not a speed measure: a request that waited for an answer forever would never get here.
    QVERIFY(took < std::chrono::seconds(30));
}

void HttpPostTest::SlowAnswerWithinTheTimeoutCompletes()
{
    HttpTestServer server;
    // The delay of 300 lies far below both timeouts, 3000 and 20000, so a slow machine does not
    // turn this into a timeout.
    server.SetReplyDelay(300);
    HttpRequest request(HttpTimeouts{3000, 20000});
    const HttpReply reply = request.PostWithoutBody(server.Base() + "/x", FormHeader);
    QVERIFY2(reply.Completed, reply.Error.c_str());
    QCOMPARE(server.Answered(), 1);
}

void HttpPostTest::AbortEndsTheRequest_data()
{
    // The two rows differ in when the abort comes. Called before the request, it has to be
    // remembered, not cleared when the request starts, and nothing may reach the server.
    QTest::addColumn<bool>("beforeRequest");
    QTest::newRow("while the server holds the request") << false;
    QTest::newRow("before the request starts") << true;
}

void HttpPostTest::AbortEndsTheRequest()
{
    QFETCH(bool, beforeRequest);
    HttpTestServer server(HttpTestServer::Mode::Silent);
    HttpRequest request(HttpTimeouts{60000, 60000});  // only the abort can end it in time
    if (beforeRequest) request.Abort();
    HttpReply reply;
    // The worker sets this after it has written the reply, and the test reads the reply only once
    // it has seen the flag. That order is what lets two threads use the reply without a lock.
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        reply = request.PostWithoutBody(server.Base() + "/x", FormHeader);
        returned = true;
    });
    // A failed check returns from the test at once, and destroying a thread that was not joined
    // would end the program. The abort comes before the join, which could otherwise wait for the
    // full timeouts of 60000. The guard is declared last, so it runs while the reply and the flag
    // still exist.
    const auto join = qScopeGuard([&] {
        request.Abort();
        worker.join();
    });
    if (!beforeRequest) {
        // Waits until the server has the request, so that the abort meets one that is really under
        // way and this row does not turn into the other.
        QTRY_COMPARE_WITH_TIMEOUT(server.Requests().size(), std::size_t{1}, 10000);
        QVERIFY(!returned);
        request.Abort();  // from another thread than the one waiting for the answer
    }
    // Far inside the request's own timeouts: the abort, not a timeout, ended it.
    QTRY_VERIFY_WITH_TIMEOUT(returned.load(), 10000);
    QVERIFY(!reply.Completed);
    // The error text is libcurl's for a transfer stopped by a callback, which tells an abort from
    // a timeout or a refused connection.
    QCOMPARE(reply.Error, std::string(curl_easy_strerror(CURLE_ABORTED_BY_CALLBACK)));
    QCOMPARE(server.Requests().size(), beforeRequest ? std::size_t{0} : std::size_t{1});
    // An abandoned object sends nothing more.
    QVERIFY(!request.PostWithoutBody(server.Base() + "/y", FormHeader).Completed);
    QCOMPARE(server.Requests().size(), beforeRequest ? std::size_t{0} : std::size_t{1});
}

void HttpPostTest::UnknownHostDoesNotComplete()
{
    // ".invalid" never resolves; a resolver that does not answer is cut off by the connection timeout.
    HttpRequest request(HttpTimeouts{500, 800});
    const HttpReply reply = request.PostWithoutBody("http://scores.vantorix.invalid/vantorix/upload.asp", FormHeader);
    QVERIFY(!reply.Completed);
    QVERIFY(!reply.Error.empty());
}

void HttpPostTest::OtherSchemesAreNotSpoken_data()
{
    QTest::addColumn<QString>("url");
    // This row needs no server: if the scheme were allowed, libcurl could read the local file and
    // report success.
    QTest::newRow("file") << "file:///etc/hostname";
    QTest::newRow("ftp") << "ftp://127.0.0.1/x";
    QTest::newRow("gopher") << "gopher://127.0.0.1/x";
}

void HttpPostTest::OtherSchemesAreNotSpoken()
{
    QFETCH(QString, url);
    HttpRequest request;
    QVERIFY(!request.PostWithoutBody(url.toStdString(), FormHeader).Completed);
}

void HttpPostTest::HttpsChecksTheServersCertificate()
{
    // A TLS server with a self-signed certificate that no trusted authority signed: the request
    // must stop at the certificate check instead of sending the scores to whoever answers.
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty()) QSKIP("openssl is not installed: no TLS server to test against");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString key = dir.filePath(QStringLiteral("key.pem"));
    const QString cert = dir.filePath(QStringLiteral("cert.pem"));
    QProcess make;
    make.start(openssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                         "-keyout", key, "-out", cert, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                         "subjectAltName=IP:127.0.0.1"});
    QVERIFY(make.waitForFinished(20000));
    QCOMPARE(make.exitCode(), 0);

    // A port that refuses connections is one that nobody listens on, so the TLS server can take
    // it.
    const std::uint16_t port = HttpTestServer::RefusedPort();
    QProcess server;
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(openssl, {"s_server", "-www", "-accept", QStringLiteral("127.0.0.1:%1").arg(port), "-cert", cert,
                           "-key", key});
    QVERIFY(server.waitForStarted(5000));
    // s_server runs until it is stopped. The guard does that on every way out of the test, failed
    // checks included, and waits so that the process is gone before its QProcess is.
    const auto stopServer = qScopeGuard([&server] {
        server.kill();
        server.waitForFinished(5000);
    });

    // The server says ACCEPT once it listens: until then the request would be refused.
    QByteArray said;
    // The macro evaluates this again and again. Each round adds just the new output to what came
    // before, so the word is found even if it arrives in two pieces.
    QTRY_VERIFY_WITH_TIMEOUT((said += server.readAllStandardOutput()).contains("ACCEPT"), 10000);
    HttpRequest request(HttpTimeouts{2000, 3000});
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/vantorix/upload.asp?level=1";
    const HttpReply reply = request.PostWithoutBody(url, FormHeader);
    QVERIFY(!reply.Completed);
    // Comparing with this one message rules out a refused connection or a timeout, which would
    // leave the reply uncompleted as well.
    QCOMPARE(reply.Error, std::string(curl_easy_strerror(CURLE_PEER_FAILED_VERIFICATION)));
}

QTEST_GUILESS_MAIN(HttpPostTest)
#include "tst_httppost.moc"
