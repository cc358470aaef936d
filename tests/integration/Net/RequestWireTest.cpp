/*
 * Sends real requests through the client to a loopback HTTPS server and checks both ends: the
 * bytes that reach the server, and the response or exception that reaches the caller. Most tests
 * set the server's answer, run one call to its end with sendAndWait() and then read the server's
 * record of what arrived. Tests that change the fixture's configuration must call apply() before
 * the next request. Failures come in two forms: a missing answer or a busy service is a response
 * with noAnswerCode, while a broken answer, a refused redirect or an untrusted certificate is an
 * exception.
 */
#include "CapturedLog.h"
#include "Net/RequestErrors.h"
#include "Net/RequestsOnTheirWay.h"
#include "RequestWireFixture.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The request is built without a method or a session: GET is the default, and the session header
// is then left out altogether, not sent empty. The markupMode parameter is not set here; the
// client adds it after the caller's own.
TEST_F(RequestWireTest, GetSendsTheParamsAsQueryWithTheHeadersAndTheCookie) {
    Request request(QStringLiteral("/users/3/conversations"));
    request.setParam(QStringLiteral("limit"), QStringLiteral("20"));
    // The two clock readings enclose the call. They count whole seconds, so the header's timestamp
    // may equal either of them, and the checks allow that.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    const Response response = sendAndWait(request);
    const qint64 after = QDateTime::currentSecsSinceEpoch();

    EXPECT_TRUE(response.success());
    const auto received = onlyReceived();
    EXPECT_EQ(received.method, "GET");
    EXPECT_EQ(received.target, "/v3/users/3/conversations?limit=20&markupMode=none");
    EXPECT_EQ(received.body, "");
    // The same token has to arrive twice, as a header and as a cookie.
    const std::string token = Request::getCSRFToken().toStdString();
    EXPECT_EQ(received.header("X-XSRF-TOKEN"), token);
    EXPECT_EQ(received.header("Cookie"), "XSRF-TOKEN=" + token);
    EXPECT_EQ(received.header("X-TV-API-KEY"), testApiKey.toStdString());
    EXPECT_FALSE(received.hasHeader("X-TV-SESSION"));
    const qint64 timestamp = std::stoll(received.header("X-TV-TIMESTAMP"));
    EXPECT_GE(timestamp, before);
    EXPECT_LE(timestamp, after);
}

TEST_F(RequestWireTest, GetSendsKeysWithoutValueBareAndEncodesKeys) {
    Request request(QStringLiteral("/users"), RequestMethod::get, QStringLiteral("session-7"));
    request.setParam(QStringLiteral("search"), QStringLiteral("Anna Maria & co"));
    // A parameter without a value goes into the query as its key alone, "all" with no equals sign.
    // The form body in the next test treats the same input differently.
    request.setParam(QStringLiteral("all"), std::nullopt);
    request.setArrayParam(QList<int>{5});
    sendAndWait(request);

    const auto received = onlyReceived();
    // The space becomes + and the ampersand %26, so the value cannot split into two parameters.
    // Keys are encoded too: userIDs[0] arrives as userIDs%5B0%5D.
    EXPECT_EQ(received.target, "/v3/users?search=Anna+Maria+%26+co&all&userIDs%5B0%5D=5&markupMode=none");
    EXPECT_EQ(received.header("X-TV-SESSION"), "session-7");
}

// The body differs from the query in three ways: a parameter without a value is dropped, the
// brackets in keys stay as they are, and the last pair also ends with an ampersand.
TEST_F(RequestWireTest, PostSendsAFormBodyWhosePairsAllEndWithAmpersand) {
    Request request(QStringLiteral("/conversations/4/messages"), RequestMethod::post,
                    QStringLiteral("session-7"));
    request.setParam(QStringLiteral("text"), QStringLiteral("Grüße & bis bald"));
    request.setParam(QStringLiteral("quotedMessageID"), std::nullopt);
    // A null string is still a value: it is sent as "subject=", whereas the nullopt above it
    // leaves no trace in the body.
    request.setParam(QStringLiteral("subject"), QString());
    request.setArrayParam(QStringList{QStringLiteral("12")});
    sendAndWait(request);

    const auto received = onlyReceived();
    // Umlauts are encoded byte by byte from UTF-8: ü is C3 BC and ß is C3 9F. The encoded text is
    // plain ASCII, so the body's size is the Content-Length expected below.
    const std::string body = "text=Gr%C3%BC%C3%9Fe+%26+bis+bald&subject=&userIDs[0]=12&markupMode=none&";
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.target, "/v3/conversations/4/messages");
    EXPECT_EQ(received.body, body);
    EXPECT_EQ(received.header("Content-Length"), std::to_string(body.size()));
    EXPECT_EQ(received.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    EXPECT_EQ(received.header("X-TV-SESSION"), "session-7");
    EXPECT_EQ(received.header("Cookie"), "XSRF-TOKEN=" + Request::getCSRFToken().toStdString());
}

// PUT follows the rules of POST, DELETE those of GET with an empty body.
TEST_F(RequestWireTest, PutCarriesABodyAndDeleteAQuery) {
    Request put(QStringLiteral("/items/1"), RequestMethod::put);
    put.setParam(QStringLiteral("name"), QStringLiteral("x"));
    sendAndWait(put);
    Request remove(QStringLiteral("/conversations/9"), RequestMethod::delete_);
    sendAndWait(remove);

    const auto received = server->received();
    // ASSERT and not EXPECT, because the lines below index both entries. The calls ran one after
    // the other, so the order of the record is the order of sending.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].method, "PUT");
    EXPECT_EQ(received[0].body, "name=x&markupMode=none&");
    EXPECT_EQ(received[1].method, "DELETE");
    EXPECT_EQ(received[1].target, "/v3/conversations/9?markupMode=none");
    EXPECT_EQ(received[1].body, "");
}

TEST_F(RequestWireTest, TwoRequestsShareOneToken) {
    sendAndWait(Request(QStringLiteral("/a")));
    sendAndWait(Request(QStringLiteral("/b"), RequestMethod::post));

    const auto received = server->received();
    ASSERT_EQ(received.size(), 2u);
    // Without this check two missing tokens would count as equal.
    EXPECT_FALSE(received[0].header("X-XSRF-TOKEN").empty());
    EXPECT_EQ(received[0].header("X-XSRF-TOKEN"), received[1].header("X-XSRF-TOKEN"));
    EXPECT_EQ(received[0].header("Cookie"), received[1].header("Cookie"));
}

// An HTTP 500 with a readable body is no failure of the transport: the caller gets the code inside
// the JSON. The timestamp is a number in the answer and a string in the response.
TEST_F(RequestWireTest, TheServiceCodeCountsWhateverTheHttpStatus) {
    server->setAnswer(R"({"status":{"code":1012},"requestTimestamp":1700000000})", 500);
    const Response response = sendAndWait(Request(QStringLiteral("/listen/notifications")));
    EXPECT_EQ(response.errorCode(), 1012);
    EXPECT_FALSE(response.success());
    EXPECT_EQ(response.getRequestTimestamp(), QStringLiteral("1700000000"));
}

// The service refuses work over a budget (the user's: 429, everyone's: 503) for a moment: the
// caller sees the failure it sees for a lost connection, and tries again as it does for that one.
TEST_F(RequestWireTest, ABusyServiceIsATemporaryFailure) {
    // Each status is tried with a JSON body and with an HTML page. The status decides before the
    // body does: the 1429 inside the JSON does not reach the caller, and the page does not raise
    // the error that a 502 page raises further down.
    for (const int httpStatus : {429, 503}) {
        server->setAnswer(R"({"status":{"code":1429,"message":"try again in a moment"}})", httpStatus);
        EXPECT_EQ(sendAndWait(Request(QStringLiteral("/a"))).errorCode(), Response::noAnswerCode)
            << httpStatus;
        server->setAnswer("<html><body>Service Unavailable</body></html>", httpStatus);
        EXPECT_EQ(sendAndWait(Request(QStringLiteral("/a"))).errorCode(), Response::noAnswerCode)
            << httpStatus;
    }
    // The refusals must leave nothing behind: the next call goes through at once.
    server->setAnswer(R"({"status":{"code":0}})");
    EXPECT_TRUE(sendAndWait(Request(QStringLiteral("/a"))).success());
}

TEST_F(RequestWireTest, AnAnswerThatIsNotUtf8IsAnErrorForTheCaller) {
    // The byte E9 is é in Latin-1. In UTF-8 it opens a sequence of three bytes, but a quote
    // follows, so the text is invalid although the JSON around it is well formed.
    server->setAnswer("{\"status\":{\"code\":0},\"text\":\"caf\xE9\"}");
    EXPECT_THROW(sendAndWait(Request(QStringLiteral("/a"))), MalformedResponseError);
}

TEST_F(RequestWireTest, AnAnswerThatIsNotAnObjectIsAnErrorForTheCaller) {
    // Unlike 429 and 503, a 502 gets no special treatment, so its HTML page is read as an answer
    // and fails there.
    server->setAnswer("<html><body>502 Bad Gateway</body></html>", 502);
    EXPECT_THROW(sendAndWait(Request(QStringLiteral("/a"))), MalformedResponseError);
}

// Large answers are read on a worker thread: their result and their errors reach the caller the
// same way as those of small ones.
TEST_F(RequestWireTest, ALargeAnswerIsReadWithItsContentsAndALargeBrokenOneIsAnError) {
    const std::string padding(200 * 1024, 'x');
    server->setAnswer(std::string(R"({"status":{"code":0},"requestTimestamp":1700000000,"padding":")") +
                      padding + R"(","list":[1,2,3]})");
    // The list stands after the 200 KiB of padding, so finding its three elements shows that the
    // answer was read to its end.
    const Response response = sendAndWait(Request(QStringLiteral("/a")));
    EXPECT_EQ(response.errorCode(), 0);
    EXPECT_EQ(response.getElement(QStringLiteral("padding"))->toString().size(), qsizetype(padding.size()));
    EXPECT_EQ(response.getElement(QStringLiteral("list"))->toArray().size(), 3);

    // The string is closed but the object is not. In the second broken answer below, the bad byte
    // comes after all the padding, so a check of the beginning alone would miss it.
    server->setAnswer(std::string(R"({"status":{"code":0},"padding":")") + padding + "\""); // cut short
    EXPECT_THROW(sendAndWait(Request(QStringLiteral("/a"))), MalformedResponseError);
    server->setAnswer(std::string(R"({"status":{"code":0},"padding":")") + padding + "\xE9\"}"); // not UTF-8
    EXPECT_THROW(sendAndWait(Request(QStringLiteral("/a"))), MalformedResponseError);
}

TEST_F(RequestWireTest, AServiceThatNeverAnswersGivesNoAnswerCode) {
    // Shortened so that the test need not sit out the normal limit. The value takes effect through
    // apply(), which hands the configuration to Request again.
    configuration.answerHeadTimeout = std::chrono::milliseconds(300);
    apply();
    server->holdAnswers();

    const Response response = sendAndWait(Request(QStringLiteral("/listen/notifications")));
    EXPECT_EQ(response.errorCode(), Response::noAnswerCode);
    EXPECT_FALSE(response.jsonData().has_value());
    // The request went through; only the answer was missing.
    EXPECT_EQ(server->received().size(), 1u);
}

// What quitting does with the held poll and whatever else is on its way.
TEST_F(RequestWireTest, EndingTheRequestsOnTheirWayFinishesTheirCoroutinesAndTheRequestsTheyStart) {
    // With the answers held back, neither request can finish by itself within the test's five
    // seconds; what ends them is the call below.
    server->holdAnswers();
    bool secondStarted = false;
    bool ended = false;
    // The flags are passed as reference parameters, which the coroutine's frame keeps. Captures
    // would live in the lambda object, which a coroutine can outlive.
    auto caller = [](bool &secondStarted, bool &ended) -> QCoro::Task<> {
        try {
            co_await Request(QStringLiteral("/listen/notifications")).send();
        } catch (const std::exception &) {
        }
        // A retry, say: started while the first request ends.
        secondStarted = true;
        // This request is sent from inside the ending of the first. If the ending dealt just with
        // the requests it found at the start, this one would stay open and "ended" would remain
        // false.
        try {
            co_await Request(QStringLiteral("/users/1/conversations")).send();
        } catch (const std::exception &) {
        }
        ended = true;
    };
    auto running = caller(secondStarted, ended);
    // Waits until the first request has arrived, so that it is truly under way when the ending
    // starts. The task object is kept in a variable meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->received().size() == 1; }));

    // True means that everything ended within the five seconds.
    EXPECT_TRUE(endRequestsOnTheirWay(std::chrono::seconds(5)));
    EXPECT_TRUE(secondStarted);
    EXPECT_TRUE(ended);
}

// Qt starts a request with a body on the next turn of the event loop: one ended before that turn
// (a click's request, then quit) must stay unsent, and its coroutine must end once.
TEST_F(RequestWireTest, ARequestEndedBeforeItStartedIsNeverSent) {
    // Counts how often the access manager announces a finished request; the count must stay at one
    // even after the wait below.
    int ends = 0;
    const QObject counting; // ends the count with the test, before the fixture's own requests end
    QObject::connect(&Request::networkAccessManager(), &QNetworkAccessManager::finished, &counting,
                     [&ends] { ++ends; });
    int resumed = 0;
    auto caller = [](int &resumed) -> QCoro::Task<> {
        try {
            co_await Request(QStringLiteral("/notifications"), RequestMethod::post).send();
        } catch (const std::exception &) {
        }
        ++resumed;
    };
    // The coroutine runs up to its first suspension right here, and the ending follows with no
    // turn of the event loop between. Any wait added between these two lines would let the request
    // start and defeat the test.
    auto running = caller(resumed);

    EXPECT_TRUE(endRequestsOnTheirWay(std::chrono::seconds(5)));
    EXPECT_EQ(resumed, 1);
    // Events only, as after the client's last loop: QTest's wait would also delete the ended
    // reply, and a late start with it.
    QElapsedTimer waited;
    waited.start();
    // Gives a late start a full second to happen. The checks after it cover each trace it could
    // leave: a request at the server, a second finished signal, a second resumption of the
    // coroutine.
    while (waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(server->received().empty()) << "the cancelled request was sent after all";
    EXPECT_EQ(ends, 1) << "the request's end was announced again";
    EXPECT_EQ(resumed, 1);
}

TEST_F(RequestWireTest, ARefusedConnectionGivesNoAnswerCodeAndLogsOnlyTheCall) {
    // Listening for a moment yields a free port of this machine. The port is read before close(),
    // since a closed server reports 0, and after it nobody listens there, so connecting is
    // refused.
    QTcpServer placeholder;
    ASSERT_TRUE(placeholder.listen(QHostAddress::LocalHost));
    configuration.serviceAddress = QStringLiteral("127.0.0.1:%1").arg(placeholder.serverPort());
    placeholder.close();
    apply();

    // The log is held by pointer so that capturing can stop before the checks run; what they need
    // is copied out first.
    auto log = std::make_unique<CapturedLog>();
    const Response response = sendAndWait(Request(QStringLiteral("/login"), RequestMethod::post));
    const QStringList logLines = log->lines();
    const bool loggedAsCall = log->logged("tavuna.net", QtDebugMsg, QStringLiteral("api call: /login"));
    log.reset();

    EXPECT_EQ(response.errorCode(), Response::noAnswerCode);
    // Compares the whole list, so any further line, such as one about the failed connection,
    // breaks the test.
    EXPECT_EQ(logLines, QStringList{QStringLiteral("api call: /login")});
    EXPECT_TRUE(loggedAsCall);
}

TEST_F(RequestWireTest, AConnectionThatNeverCompletesGivesNoAnswerCode) {
    // Accepts TCP connections but never takes part in the TLS handshake.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    configuration.serviceAddress = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    // Just the connection limit is shortened. The limit for the answer's head keeps its value, so
    // a call that ends soon ended on the connection.
    configuration.connectionTimeout = std::chrono::milliseconds(300);
    apply();

    const Response response = sendAndWait(Request(QStringLiteral("/a")));
    EXPECT_EQ(response.errorCode(), Response::noAnswerCode);
    // The client did connect, so the limit that ended the call was the connection limit.
    EXPECT_TRUE(silent.hasPendingConnections());
}

// The session, the API key and the token cookie are for the service alone: a redirect to any other
// host, however trusted its certificate, is an error of the call and nothing reaches that host.
TEST_F(RequestWireTest, ARedirectToAnotherOriginIsNotFollowed) {
    // It presents the same certificate as the real server, so the TLS check would let the client
    // in. What is left to stop the call is that the address is another one.
    TestHttpsServer elsewhere(certificates.serverCertFile(), certificates.serverKeyFile());
    server->setRedirect("/v3/listen/notifications",
                        "https://" + elsewhere.address().toStdString() + "/v3/listen/notifications");

    try {
        sendAndWait(Request(QStringLiteral("/listen/notifications"), RequestMethod::get,
                            QStringLiteral("session-7")));
        FAIL() << "the redirected call succeeded";
    } catch (const HttpClientError &error) {
        // Both addresses are https, so the error stands for the change of origin and not for a
        // step down to plain http.
        EXPECT_EQ(error.code(), QNetworkReply::InsecureRedirectError) << error.what();
    }
    EXPECT_TRUE(elsewhere.received().empty());
    // One request also means that the client did not try the call again after refusing the
    // redirect.
    EXPECT_EQ(server->received().size(), 1u);
}

TEST_F(RequestWireTest, ARedirectWithinTheServiceIsFollowed) {
    // The target has no host, so it resolves to the service itself and keeps the origin. Its query
    // is part of the redirect, but the answer is queued under the bare path.
    server->setRedirect("/v3/old", "/v3/new?markupMode=none");
    server->queueAnswer("/v3/new", R"({"status":{"code":0},"moved":true})");

    const Response response =
        sendAndWait(Request(QStringLiteral("/old"), RequestMethod::get, QStringLiteral("session-7")));
    EXPECT_TRUE(response.success());
    EXPECT_TRUE(response.getElement(QStringLiteral("moved")).has_value());
    // The call went to the new place, with its session.
    const auto received = server->received();
    // front() and back() need at least one entry. The first must be the old path and the last the
    // new one, which together show that the redirect was followed.
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front().path, "/v3/old");
    EXPECT_EQ(received.back().path, "/v3/new");
    EXPECT_EQ(received.back().header("X-TV-SESSION"), "session-7");
}

TEST_F(RequestWireTest, AServerWithAnUntrustedCertificateIsNeverAccepted) {
    // A second set of certificates, whose authority the client was not given: SetUp installed the
    // fixture's CA file, and apply() changes the address without installing another.
    const TestCertificates otherAuthority;
    TestHttpsServer impostor(otherAuthority.serverCertFile(), otherAuthority.serverKeyFile());
    configuration.serviceAddress = impostor.address();
    apply();

    try {
        sendAndWait(Request(QStringLiteral("/login"), RequestMethod::post));
        FAIL() << "the request to an untrusted server succeeded";
    } catch (const HttpClientError &error) {
        // A failed certificate check is thrown, whereas a refused or stalled connection gives
        // noAnswerCode, so the caller can tell it from a service that is merely out of reach.
        EXPECT_EQ(error.code(), QNetworkReply::SslHandshakeFailedError) << error.what();
    }
    // The handshake fails before any HTTP is sent, so the impostor sees neither the API key nor
    // the cookie.
    EXPECT_TRUE(impostor.received().empty());
}

} // namespace
