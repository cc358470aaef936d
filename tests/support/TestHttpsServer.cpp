/*
 * Runs an HTTPS server on a loopback port in its own thread, records each request it handles and
 * answers from what the test has set up. The setters and received() run on the test's thread,
 * handle() on the server's threads, and _mutex guards the state they share. holdAnswers() makes
 * handlers wait on _released until releaseAnswers() or the destructor wakes them.
 */
#include "TestHttpsServer.h"

#include <chrono>
#include <httplib.h>
#include <stdexcept>
#include <strings.h>

// Header names are compared without regard to case, and the first match wins. An absent header and
// an empty one both give an empty string; hasHeader() tells them apart.
std::string TestHttpsServer::ReceivedRequest::header(const std::string &name) const {
    for (const auto &[key, value] : headers) {
        if (strcasecmp(key.c_str(), name.c_str()) == 0)
            return value;
    }
    return {};
}

bool TestHttpsServer::ReceivedRequest::hasHeader(const std::string &name) const {
    for (const auto &entry : headers) {
        if (strcasecmp(entry.first.c_str(), name.c_str()) == 0)
            return true;
    }
    return false;
}

TestHttpsServer::TestHttpsServer(const QString &certFile, const QString &keyFile)
    : _server(std::make_unique<httplib::SSLServer>(certFile.toLocal8Bit().constData(),
                                                   keyFile.toLocal8Bit().constData())) {
    if (!_server->is_valid())
        throw std::runtime_error("the test server cannot load its certificate");
    _server->set_tcp_nodelay(true);
    const auto handler = [this](const httplib::Request &request, httplib::Response &response) {
        handle(request, response);
    };
    _server->Get(".*", handler);
    _server->Post(".*", handler);
    _server->Put(".*", handler);
    _server->Delete(".*", handler);
    // The port is bound before the thread starts, so address() is valid and a bind failure can be
    // thrown from the constructor.
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0)
        throw std::runtime_error("the test server cannot bind a loopback port");
    _thread = std::thread([this] { _server->listen_after_bind(); });
    // stop() does nothing until the accept loop runs, and the destructor relies on it.
    while (!_server->is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TestHttpsServer::~TestHttpsServer() {
    {
        std::lock_guard lock(_mutex);
        // Set before stop() and join(), because a handler still held would otherwise keep its
        // thread waiting and the join would not return. Changing it under the mutex ensures that a
        // handler about to wait does not miss the wake-up.
        _stopping = true;
    }
    _released.notify_all();
    _server->stop();
    _thread.join();
}

QString TestHttpsServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(_port);
}

void TestHttpsServer::setAnswer(std::string body, int httpStatus) {
    std::lock_guard lock(_mutex);
    _answerBody = std::move(body);
    _answerStatus = httpStatus;
}

// Each queued answer serves one request for its path, in the order queued. With A and B queued for
// the same path, the first request gets A, the second B and the third the general answer.
// Redirects, in contrast, stay in force.
void TestHttpsServer::queueAnswer(std::string path, std::string body) {
    std::lock_guard lock(_mutex);
    _queuedAnswers.emplace_back(std::move(path), std::move(body));
}

void TestHttpsServer::setRedirect(std::string path, std::string location) {
    std::lock_guard lock(_mutex);
    _redirects.emplace_back(std::move(path), std::move(location));
}

void TestHttpsServer::holdAnswers() {
    std::lock_guard lock(_mutex);
    _holding = true;
}

void TestHttpsServer::releaseAnswers() {
    {
        std::lock_guard lock(_mutex);
        _holding = false;
    }
    _released.notify_all();
}

// Returns a copy, so the test can look through it while further requests arrive.
std::vector<TestHttpsServer::ReceivedRequest> TestHttpsServer::received() const {
    std::lock_guard lock(_mutex);
    return _received;
}

void TestHttpsServer::handle(const httplib::Request &request, httplib::Response &response) {
    ReceivedRequest record{request.method, request.path, request.target, request.body, {}};
    for (const auto &header : request.headers)
        record.headers.emplace_back(header.first, header.second);

    std::unique_lock lock(_mutex);
    // Recorded before the wait, so a test can see that a request has arrived while its answer is
    // still held. The wait releases the mutex, which lets received() and the setters run
    // meanwhile.
    _received.push_back(std::move(record));
    _released.wait(lock, [this] { return !_holding || _stopping; });
    // Looked up after the wait, so answers set during a hold still apply to the held requests. A
    // redirect comes before a queued answer, and that before the general one.
    for (const auto &[from, location] : _redirects) {
        if (from == request.path) {
            // 307 tells the client to repeat the request with the same method and body.
            response.status = 307;
            response.set_header("Location", location);
            response.set_content(R"({"status":{"code":0}})", "application/json");
            return;
        }
    }
    for (auto queued = _queuedAnswers.begin(); queued != _queuedAnswers.end(); ++queued) {
        if (queued->first == request.path) {
            response.status = 200;
            response.set_content(queued->second, "application/json");
            // Erasing invalidates the iterator, so the loop must be left at once.
            _queuedAnswers.erase(queued);
            return;
        }
    }
    response.status = _answerStatus;
    response.set_content(_answerBody, "application/json");
}
