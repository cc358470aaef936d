#pragma once

#include <QString>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace httplib {
class SSLServer;
struct Request;
struct Response;
} // namespace httplib

// A loopback HTTPS server that records every request it receives and answers each with one
// configured answer, or holds every answer back until it is destroyed. It can also answer the way
// a hostile service would: with far more than any real answer.
class TestHttpsServer {
public:
    struct ReceivedRequest {
        std::string method;
        std::string path;   // without the query
        std::string target; // path and query exactly as sent
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;

        // The value of a header (names compare without case); empty when it is missing.
        std::string header(const std::string &name) const;
        bool hasHeader(const std::string &name) const;
    };

    TestHttpsServer(const QString &certFile, const QString &keyFile);
    ~TestHttpsServer();
    TestHttpsServer(const TestHttpsServer &) = delete;
    TestHttpsServer &operator=(const TestHttpsServer &) = delete;

    int port() const { return _port; }
    // "127.0.0.1:PORT", the form the service configuration takes.
    QString address() const;

    void setAnswer(std::string body, int httpStatus = 200);
    // The next request to `path` (without the query) gets this body instead of the configured
    // answer; several queued bodies for one path are used in order.
    void queueAnswer(std::string path, std::string body);
    // Every request to `path` (without the query) is answered 307 with this Location, and a body
    // that would read as success to a client that took it for the answer.
    void setRedirect(std::string path, std::string location);
    // From now on no request gets an answer until releaseAnswers() or until the server goes away.
    void holdAnswers();
    // Answers the held requests and every later one.
    void releaseAnswers();

    // An answer far larger than any real one, made on the fly: the opening of a JSON object
    // followed by filler text that never closes it.
    struct HugeAnswer {
        enum class Framing {
            length, // the head announces `bytes`
            chunks, // no length: chunks until `bytes` have gone, or without end when it is 0
        };
        Framing framing = Framing::length;
        std::uint64_t bytes = 0;
        // A gzip stream without end (framing and bytes aside), sent with its Content-Encoding
        // whatever the client asked for, that unpacks to twice what came on the wire.
        bool compressed = false;
    };
    // Every request to `path` (without the query) gets this answer until another is set for it.
    // The server writes until the answer is complete or the client hangs up.
    void setHugeAnswer(std::string path, HugeAnswer answer);
    // Requests to `path` get the configured answer again.
    void clearHugeAnswer(const std::string &path);

    std::vector<ReceivedRequest> received() const;

private:
    void handle(const httplib::Request &request, httplib::Response &response);
    static void streamHugeAnswer(const HugeAnswer &answer, httplib::Response &response);
    void clearHugeAnswerLocked(const std::string &path);

    std::unique_ptr<httplib::SSLServer> _server;
    std::thread _thread;
    int _port = 0;

    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _holding = false;
    bool _stopping = false;
    std::string _answerBody = R"({"status":{"code":0}})";
    int _answerStatus = 200;
    std::vector<ReceivedRequest> _received;
    std::vector<std::pair<std::string, std::string>> _queuedAnswers;
    std::vector<std::pair<std::string, std::string>> _redirects;
    std::vector<std::pair<std::string, HugeAnswer>> _hugeAnswers;
};
