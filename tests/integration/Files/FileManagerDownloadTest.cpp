/*
 * Downloads files through a FileManager from servers running inside the test process. A test
 * usually looks at three results together: the value of the awaited task, the calls recorded by
 * Announcements, and the files left in the cache directory. The fixture trusts its own certificate
 * authority, points the service address at its server and gives the manager a fresh cache root
 * before init(). Servers with odd behaviour, such as a cut connection or a redirect, are built on
 * httplib further down and reuse the fixture's certificates, so that a failure there does not come
 * from a lack of trust.
 */
#include "AwaitTask.h"
#include "Files/FileManager.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "PeakMemory.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <httplib.h>
#include <iostream>
#include <thread>

namespace {

// What reached each callback, in the order the callbacks ran.
struct Announcements {
    // The number tells which request was answered; an empty path means that the download failed.
    std::vector<std::pair<int, std::optional<QString>>> calls;

    // The callback keeps a pointer to this object, so the object must outlive the downloads it is
    // passed to.
    FileManager::Callback callback(int caller) {
        return [this, caller](std::optional<QString> path) { calls.emplace_back(caller, path); };
    }
};

// A file that cannot be opened reads as empty, so comparing it with the expected bytes fails
// instead of crashing.
QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Downloads from a loopback HTTPS server whose certificate authority the process trusts the way
// it trusts the local service: through the product's trust set-up, verification on.
class FileManagerDownload : public ::testing::Test {
protected:
    // The order counts: the server must exist before its address can be configured, and the cache
    // root must be set before init() runs.
    void SetUp() override {
        ASSERT_TRUE(TrustedCertificates::addFromFile(certificates.caFile()));
        server =
            std::make_unique<TestHttpsServer>(certificates.serverCertFile(), certificates.serverKeyFile());
        ServiceConfiguration configuration;
        configuration.serviceAddress = server->address();
        Request::configure(configuration);
        ASSERT_TRUE(QDir().mkpath(root()));
        manager.setCacheRoot(root());
        ASSERT_TRUE(awaitTask(manager.init()));
    }

    // A level below the temporary directory, so that a file written outside the cache would appear
    // beside it and be noticed.
    QString root() const { return workspace.filePath(QStringLiteral("state")); }
    // Hidden and system entries are listed too, otherwise a leftover temporary file could go
    // unseen.
    QStringList cachedFiles() const {
        return QDir(manager.cacheDirectory()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }
    // Completes the address first, so a service path and its full URL lead to the same file. The
    // name comes from FileManager itself, so the tests check where a file lands and not how its
    // name is formed.
    QString expectedPath(const QString &url) const {
        return manager.cacheDirectory() + QLatin1Char('/') +
               FileManager::_getLocalFilename(FileManager::completeUrl(url));
    }

    TestCertificates certificates;
    std::unique_ptr<TestHttpsServer> server;
    QTemporaryDir workspace;
    FileManager manager;
    Announcements announced;
};

TEST_F(FileManagerDownload, AServicePathIsFetchedFromTheHostKeptAndAnnounced) {
    server->setAnswer("picture bytes");
    // A path without host or leading slash; the server must see it as /files/ab12-thumb.jpg.
    const QString path = QStringLiteral("files/ab12-thumb.jpg");
    EXPECT_TRUE(awaitTask(manager.downloadFile(path, announced.callback(1))));

    ASSERT_EQ(announced.calls.size(), 1u);
    EXPECT_EQ(announced.calls[0].second, expectedPath(path));
    EXPECT_EQ(contentOf(expectedPath(path)), QByteArrayLiteral("picture bytes"));
    EXPECT_EQ(manager.getLocalFilePathIfExists(path), expectedPath(path));
    // Only the finished file is left: no temporary file beside it.
    EXPECT_EQ(cachedFiles(), QStringList{FileManager::_getLocalFilename(FileManager::completeUrl(path))});

    const auto received = server->received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].target, "/files/ab12-thumb.jpg");
    // A file request carries neither the session nor the API key.
    EXPECT_FALSE(received[0].hasHeader("X-TV-SESSION"));
    EXPECT_FALSE(received[0].hasHeader("X-TV-API-KEY"));

    // Once on disk, a file is never fetched again.
    EXPECT_TRUE(awaitTask(manager.downloadFile(path, announced.callback(2))));
    EXPECT_EQ(server->received().size(), 1u);
    // A caller is still told the path when the file was already there and no request was made.
    EXPECT_EQ(announced.calls.back(), std::make_pair(2, std::optional<QString>(expectedPath(path))));
}

TEST_F(FileManagerDownload, CallersOfARunningDownloadShareItInTheOrderTheyAsked) {
    server->setAnswer("shared");
    const QString url = QStringLiteral("https://%1/files/shared.png?v=3").arg(server->address());
    // A QCoro task starts running when it is called, not when it is awaited. The first call thus
    // begins the download, and the other two find it running before the event loop has handled any
    // answer.
    QCoro::Task<bool> first = manager.downloadFile(url, announced.callback(1));
    QCoro::Task<bool> second = manager.downloadFile(url, announced.callback(2));
    QCoro::Task<bool> third = manager.downloadFile(url, announced.callback(3));
    // Awaited in a different order from the calls, so the order of the announcements cannot come
    // from the order of waiting.
    EXPECT_TRUE(awaitTask(std::move(second)));
    EXPECT_TRUE(awaitTask(std::move(third)));
    EXPECT_TRUE(awaitTask(std::move(first)));

    EXPECT_EQ(server->received().size(), 1u);
    const std::optional<QString> path = expectedPath(url);
    using Call = std::pair<int, std::optional<QString>>;
    EXPECT_EQ(announced.calls, (std::vector<Call>{{1, path}, {2, path}, {3, path}}));
}

// The parameter is the HTTP status sent with the error page.
class FailedAnswer : public FileManagerDownload, public ::testing::WithParamInterface<int> {};

// An error page must never be kept as the picture: later runs would show it for good.
TEST_P(FailedAnswer, KeepsNothingTellsEveryWaiterAndLetsALaterCallTryAgain) {
    server->setAnswer("<html>error page</html>", GetParam());
    const QString path = QStringLiteral("files/flaky.png");
    // The first call owns the download and reports its failure; the second joins it. A joined call
    // returns true even though no file arrived, so only the callback tells its outcome.
    QCoro::Task<bool> first = manager.downloadFile(path, announced.callback(1));
    QCoro::Task<bool> second = manager.downloadFile(path, announced.callback(2));
    EXPECT_TRUE(awaitTask(std::move(second))); // it only waits, and is told through its callback
    EXPECT_FALSE(awaitTask(std::move(first)));

    using Call = std::pair<int, std::optional<QString>>;
    EXPECT_EQ(announced.calls, (std::vector<Call>{{1, std::nullopt}, {2, std::nullopt}}));
    EXPECT_TRUE(cachedFiles().isEmpty()) << cachedFiles().join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(manager.getLocalFilePathIfExists(path), std::nullopt);

    server->setAnswer("the picture");
    EXPECT_TRUE(awaitTask(manager.downloadFile(path, announced.callback(3))));
    // One request was shared by the first two callers and one was made for the third. A failed
    // download must therefore not stay registered as running, or the third call would wait on it.
    EXPECT_EQ(server->received().size(), 2u);
    EXPECT_EQ(contentOf(expectedPath(path)), QByteArrayLiteral("the picture"));
}

INSTANTIATE_TEST_SUITE_P(HttpStatus, FailedAnswer, ::testing::Values(404, 403, 500, 503));

using Framing = TestHttpsServer::HugeAnswer::Framing;

class HugeDownload : public FileManagerDownload,
                     public ::testing::WithParamInterface<TestHttpsServer::HugeAnswer> {};

// No file the service keeps is larger than it accepts: a download past that is a hostile answer.
TEST_P(HugeDownload, EndsAtTheFileSizeCapKeepsNothingAndTheNextDownloadWorks) {
    server->setHugeAnswer("/files/huge.png", GetParam());
    // Both readings are peaks, and a peak does not fall, so the difference is what the download
    // added to the highest use so far.
    const qint64 floorMiB = PeakMemory::ownMiB();
    EXPECT_FALSE(awaitTask(manager.downloadFile(QStringLiteral("files/huge.png"), announced.callback(1))));
    const qint64 peakMiB = PeakMemory::ownMiB();
    std::cout << "peak resident memory: " << peakMiB << " MiB, " << floorMiB << " MiB before the download\n";

    using Call = std::pair<int, std::optional<QString>>;
    EXPECT_EQ(announced.calls, (std::vector<Call>{{1, std::nullopt}}));
    EXPECT_TRUE(cachedFiles().isEmpty()) << cachedFiles().join(QLatin1Char(' ')).toStdString();
    // Qt's buffer and the reply's each hold the download up to the cap; the rest is slack.
    EXPECT_LT(peakMiB - floorMiB, 2 * FileManager::maxDownloadBytes / (1024 * 1024) + 24);

    // The same manager is used again, which shows that giving up on the huge answer left it able
    // to download.
    server->setAnswer("the picture");
    EXPECT_TRUE(awaitTask(manager.downloadFile(QStringLiteral("files/small.png"), announced.callback(2))));
    EXPECT_EQ(contentOf(expectedPath(QStringLiteral("files/small.png"))), QByteArrayLiteral("the picture"));
}

// The first case announces 4 GiB, 4ull << 30 or 4,294,967,296 bytes, one more than 32 bits can
// hold. The other two use chunked framing, which announces no total, so the cap has to act on the
// bytes received.
INSTANTIATE_TEST_SUITE_P(Answers, HugeDownload,
                         ::testing::Values(TestHttpsServer::HugeAnswer{Framing::length, 4ull << 30},
                                           TestHttpsServer::HugeAnswer{Framing::chunks, 0},
                                           TestHttpsServer::HugeAnswer{Framing::chunks, 0, true}),
                         [](const auto &info) {
                             // Compression is asked first because that case is framed in chunks as
                             // well. Asking for the framing first would give two cases the same
                             // name, and GoogleTest needs them unique.
                             return info.param.compressed                   ? std::string("Compressed")
                                    : info.param.framing == Framing::length ? std::string("WithALength")
                                                                            : std::string("ChunksWithoutEnd");
                         });

TEST_F(FileManagerDownload, NothingIsWrittenOutsideTheCacheDirectory) {
    server->setAnswer("payload");
    // Four ways to climb out of a directory: plain dots, encoded slashes, dots in both path and
    // query, and a path that ends in dots. The downloads themselves must succeed; only the place
    // of the file is in question.
    const QStringList urls{
        QStringLiteral("../../../../escaped.png"),
        QStringLiteral("..%2F..%2F..%2Fescaped.sh"),
        QStringLiteral("https://%1/../../../escaped/evil.txt?name=../../x.png").arg(server->address()),
        QStringLiteral("https://%1/a/../../..").arg(server->address()),
    };
    for (const QString &url : urls)
        EXPECT_TRUE(awaitTask(manager.downloadFile(url, announced.callback(0)))) << url.toStdString();

    // The workspace holds the state directory only, and that the cache directory only.
    EXPECT_EQ(QDir(workspace.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("state")});
    EXPECT_EQ(QDir(root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("images")});
    QStringList expected;
    for (const QString &url : urls) {
        expected.append(FileManager::_getLocalFilename(FileManager::completeUrl(url)));
        EXPECT_EQ(manager.getLocalFilePathIfExists(url), expectedPath(url));
    }
    // The directory listing is sorted by name, so the expected list has to be as well. Two
    // addresses mapped to one file would also fail here: the name would be expected twice and
    // found once.
    expected.sort();
    EXPECT_EQ(cachedFiles(), expected);
}

TEST_F(FileManagerDownload, AServerTheProcessDoesNotTrustIsAFailedDownload) {
    // A second set of certificates whose authority is never added to the trusted ones, so the TLS
    // handshake has to fail.
    TestCertificates strangers;
    TestHttpsServer untrusted(strangers.serverCertFile(), strangers.serverKeyFile());
    const QString url = QStringLiteral("https://%1/files/a.png").arg(untrusted.address());
    EXPECT_FALSE(awaitTask(manager.downloadFile(url, announced.callback(1))));
    ASSERT_EQ(announced.calls.size(), 1u);
    EXPECT_EQ(announced.calls[0].second, std::nullopt);
    EXPECT_TRUE(cachedFiles().isEmpty());
}

// Runs an httplib server on a loopback port until destroyed.
template <typename Server> class Serving {
public:
    // Passes its arguments on, so the same class can hold a plain server built from nothing and an
    // HTTPS server built from certificate and key files.
    template <typename... Arguments>
    explicit Serving(Arguments &&...arguments)
        : server(std::forward<Arguments>(arguments)...) {}
    // Stopping comes first because it makes the listening call return; joining before that would
    // wait forever. The thread is not joinable if start() was never called.
    ~Serving() {
        server.stop();
        if (_thread.joinable())
            _thread.join();
    }
    void start() {
        // Binding happens on the calling thread, so the port is known as soon as start() returns.
        port = server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { server.listen_after_bind(); });
        // Waits until the server is running, so a request or a stop cannot come before it listens.
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    Server server;
    int port = 0;

private:
    std::thread _thread;
};

// An HTTPS server that cuts a download short or redirects to a plain http server, which would
// hand out the picture to anyone following the redirect.
class MisbehavingServer {
public:
    explicit MisbehavingServer(const TestCertificates &certificates)
        : _https(certificates.serverCertFile().toStdString().c_str(),
                 certificates.serverKeyFile().toStdString().c_str()) {
        // The handlers are registered before the server starts, so the first request already finds
        // them.
        _plain.server.Get("/plain.png", [](const httplib::Request &, httplib::Response &response) {
            response.set_content("picture over plain http", "image/png");
        });
        // Running before the HTTPS server, so its port is set by the time a redirect can be asked
        // for.
        _plain.start();
        _https.server.Get("/partial.png", [](const httplib::Request &, httplib::Response &response) {
            // Announces 1,000 bytes and delivers 10. The provider is first called at offset 0 and
            // writes ten bytes; the next call has offset 10 and returns false, which ends the
            // connection with 990 bytes owing.
            response.set_content_provider(1000, "image/png",
                                          [](size_t offset, size_t, httplib::DataSink &sink) {
                                              if (offset > 0)
                                                  return false; // the connection drops after the first part
                                              sink.write("0123456789", 10);
                                              return true;
                                          });
        });
        _https.server.Get("/moved.png", [this](const httplib::Request &, httplib::Response &response) {
            response.set_redirect("http://127.0.0.1:" + std::to_string(_plain.port) + "/plain.png");
        });
        _https.start();
    }

    // The path must start with a slash, as it follows the port directly.
    QString url(const char *path) const {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(_https.port).arg(QString::fromLatin1(path));
    }

private:
    // Declared before the HTTPS server and so destroyed after it: the redirect handler reads this
    // server's port for as long as it can be called.
    Serving<httplib::Server> _plain;
    Serving<httplib::SSLServer> _https;
};

TEST_F(FileManagerDownload, ADownloadCutShortLeavesNoFile) {
    MisbehavingServer misbehaving(certificates);
    // The ten bytes that did arrive must count as a failure, not as a short but complete file.
    EXPECT_FALSE(awaitTask(manager.downloadFile(misbehaving.url("/partial.png"), announced.callback(1))));
    ASSERT_EQ(announced.calls.size(), 1u);
    EXPECT_EQ(announced.calls[0].second, std::nullopt);
    EXPECT_TRUE(cachedFiles().isEmpty()) << cachedFiles().join(QLatin1Char(' ')).toStdString();
}

TEST_F(FileManagerDownload, ARedirectToPlainHttpIsNotFollowed) {
    MisbehavingServer misbehaving(certificates);
    // The plain server would answer with a valid picture, so following the redirect would end in
    // success and a cached file. The refusal therefore shows in the result, in the callback and in
    // the empty directory.
    EXPECT_FALSE(awaitTask(manager.downloadFile(misbehaving.url("/moved.png"), announced.callback(1))));
    EXPECT_EQ(announced.calls[0].second, std::nullopt);
    EXPECT_TRUE(cachedFiles().isEmpty());
}

} // namespace
