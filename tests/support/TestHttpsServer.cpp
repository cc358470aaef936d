#include "TestHttpsServer.h"

#include <algorithm>
#include <chrono>
#include <httplib.h>
#include <random>
#include <stdexcept>
#include <strings.h>

namespace {

const std::string hugeAnswerOpening = R"({"status":{"code":0},"padding":")";
constexpr size_t fillerBlockBytes = 64 * 1024;

// Hexadecimal digits drawn afresh for every block, so that no compressor finds a repeat.
void fillCompressible(std::string &block, std::mt19937_64 &random) {
    static constexpr char digits[] = "0123456789abcdef";
    for (size_t index = 0; index < block.size(); index += 16) {
        std::uint64_t bits = random();
        for (size_t digit = index; digit < std::min(block.size(), index + 16); ++digit, bits >>= 4)
            block[digit] = digits[bits & 15];
    }
}

// Writes the answer's bytes from `offset` on, at most `length` of them in blocks; false when the
// client has hung up.
bool writeHugeAnswer(httplib::DataSink &sink, std::uint64_t offset, std::uint64_t length, bool compressed,
                     std::mt19937_64 &random) {
    std::string block(fillerBlockBytes, 'x');
    while (length > 0) {
        if (offset < hugeAnswerOpening.size()) {
            const size_t part = std::min<std::uint64_t>(length, hugeAnswerOpening.size() - offset);
            if (!sink.write(hugeAnswerOpening.data() + offset, part))
                return false;
            offset += part;
            length -= part;
            continue;
        }
        if (compressed)
            fillCompressible(block, random);
        const size_t part = std::min<std::uint64_t>(length, block.size());
        if (!sink.write(block.data(), part))
            return false;
        offset += part;
        length -= part;
    }
    return true;
}

} // namespace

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

void TestHttpsServer::setHugeAnswer(std::string path, HugeAnswer answer) {
    std::lock_guard lock(_mutex);
    clearHugeAnswerLocked(path);
    _hugeAnswers.emplace_back(std::move(path), answer);
}

void TestHttpsServer::clearHugeAnswer(const std::string &path) {
    std::lock_guard lock(_mutex);
    clearHugeAnswerLocked(path);
}

void TestHttpsServer::clearHugeAnswerLocked(const std::string &path) {
    std::erase_if(_hugeAnswers, [&path](const auto &entry) { return entry.first == path; });
}

void TestHttpsServer::streamHugeAnswer(const HugeAnswer &answer, httplib::Response &response) {
    response.status = 200;
    // The server compresses text for a client that accepts it, and leaves other types alone.
    const char *type = answer.compressed ? "application/json" : "application/octet-stream";
    const bool compressed = answer.compressed;
    if (answer.framing == HugeAnswer::Framing::length) {
        response.set_content_provider(answer.bytes, type,
                                      [compressed, random = std::mt19937_64(23)](
                                          size_t offset, size_t length, httplib::DataSink &sink) mutable {
                                          return writeHugeAnswer(sink, offset,
                                                                 std::min<size_t>(length, fillerBlockBytes),
                                                                 compressed, random);
                                      });
        return;
    }
    const std::uint64_t total = answer.bytes;
    response.set_chunked_content_provider(type, [compressed, total, random = std::mt19937_64(23)](
                                                    size_t offset, httplib::DataSink &sink) mutable {
        if (total > 0 && offset >= total) {
            sink.done();
            return true;
        }
        const std::uint64_t left = total > 0 ? total - offset : fillerBlockBytes;
        return writeHugeAnswer(sink, offset, std::min<std::uint64_t>(left, fillerBlockBytes), compressed,
                               random);
    });
}

std::vector<TestHttpsServer::ReceivedRequest> TestHttpsServer::received() const {
    std::lock_guard lock(_mutex);
    return _received;
}

void TestHttpsServer::handle(const httplib::Request &request, httplib::Response &response) {
    ReceivedRequest record{request.method, request.path, request.target, request.body, {}};
    for (const auto &header : request.headers)
        record.headers.emplace_back(header.first, header.second);

    std::unique_lock lock(_mutex);
    _received.push_back(std::move(record));
    _released.wait(lock, [this] { return !_holding || _stopping; });
    for (const auto &[path, answer] : _hugeAnswers) {
        if (path == request.path) {
            streamHugeAnswer(answer, response);
            return;
        }
    }
    for (const auto &[from, location] : _redirects) {
        if (from == request.path) {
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
            _queuedAnswers.erase(queued);
            return;
        }
    }
    response.status = _answerStatus;
    response.set_content(_answerBody, "application/json");
}
