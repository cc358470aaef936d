/*
 * Runs an HTTPS server on its own thread, records every request it handles and answers from what
 * the test has set up. The test's thread and the server's handler threads meet in the members
 * guarded by _mutex, and _released wakes handlers whose answers are held back. For each request,
 * handle looks for a huge answer, then a redirect, then a queued answer, and falls back to the
 * standing one. Huge answers are generated block by block while they are sent, so their size costs
 * the test process little memory.
 */
#include "TestHttpsServer.h"

#include <algorithm>
#include <chrono>
#include <httplib.h>
#include <memory>
#include <random>
#include <stdexcept>
#include <strings.h>
#include <zlib.h>

namespace {

// The string opened here is never closed, so no huge answer is ever complete JSON, however much of
// it arrives.
const std::string hugeAnswerOpening = R"({"status":{"code":0},"padding":")";
constexpr size_t fillerBlockBytes = 64 * 1024;

// The answer's text from `offset` on, at most `length` bytes of it: the opening, then filler.
std::string hugeAnswerText(std::uint64_t offset, std::uint64_t length) {
    std::string text;
    // The opening has 32 characters: offset 30 with length 100 gives its last 2 and then 98 of
    // filler.
    if (offset < hugeAnswerOpening.size())
        text = hugeAnswerOpening.substr(offset, length);
    text.append(length - text.size(), 'x');
    return text;
}

// Writes the answer's bytes from `offset` on, at most `length` of them; false when the client has
// hung up.
bool writePlain(httplib::DataSink &sink, std::uint64_t offset, std::uint64_t length) {
    // The cap keeps a large remaining length from being built in memory at once. The library calls
    // again with the offset moved on by what was written.
    const std::string text = hugeAnswerText(offset, std::min<std::uint64_t>(length, fillerBlockBytes));
    return sink.write(text.data(), text.size());
}

// A gzip stream of the answer's text without end, with filler of random hexadecimal digits: it
// packs about two to one, a ratio below the one at which Qt takes a stream for a bomb and stops.
class GzipFiller {
public:
    // 15 is the largest window, and the added 16 asks zlib for a gzip wrapper instead of its own.
    GzipFiller() { deflateInit2(&_stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY); }
    ~GzipFiller() { deflateEnd(&_stream); }
    GzipFiller(const GzipFiller &) = delete;
    GzipFiller &operator=(const GzipFiller &) = delete;

    bool writeNext(httplib::DataSink &sink) {
        std::string text = hugeAnswerText(_unpacked, fillerBlockBytes);
        static constexpr char digits[] = "0123456789abcdef";
        // Only the first block holds the opening, so random digits start at index 32 there and at
        // 0 in later blocks.
        for (size_t index = _unpacked < hugeAnswerOpening.size() ? hugeAnswerOpening.size() - _unpacked : 0;
             index < text.size(); ++index)
            text[index] = digits[_random() & 15];
        _unpacked += text.size();
        std::string packed(fillerBlockBytes, '\0');
        _stream.next_in = reinterpret_cast<Bytef *>(text.data());
        _stream.avail_in = uInt(text.size());
        do {
            _stream.next_out = reinterpret_cast<Bytef *>(packed.data());
            _stream.avail_out = uInt(packed.size());
            // The sync flush pushes out everything packed so far, so the client can unpack each
            // block as it arrives.
            deflate(&_stream, Z_SYNC_FLUSH);
            const size_t produced = packed.size() - _stream.avail_out;
            if (produced > 0 && !sink.write(packed.data(), produced))
                return false;
        } while (_stream.avail_out == 0);
        // Without a call to done the library keeps asking for more, so the stream goes on until a
        // write fails.
        return true;
    }

private:
    z_stream _stream{};
    std::uint64_t _unpacked = 0;
    // The fixed seed makes the filler the same in every run.
    std::mt19937 _random{23};
};

} // namespace

// Names are compared without regard to case and the first match counts. A missing header and an
// empty one both give an empty string; hasHeader tells them apart.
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
    // Binding before the thread starts makes the port known to address() as soon as the
    // constructor returns.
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
        // Set under the lock, so that a handler cannot miss it between testing its condition and
        // going to sleep. A handler still held would keep the server thread, and so the join, from
        // ending.
        _stopping = true;
    }
    _released.notify_all();
    _server->stop();
    _thread.join();
}

QString TestHttpsServer::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(_port);
}

// Held requests get the new answer too, because handle chooses only after its wait.
void TestHttpsServer::setAnswer(std::string body, int httpStatus) {
    std::lock_guard lock(_mutex);
    _answerBody = std::move(body);
    _answerStatus = httpStatus;
}

// Each entry serves one request. Several for the same path are used in the order they were queued.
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
    // Dropping the old entry first keeps at most one for a path.
    clearHugeAnswerLocked(path);
    _hugeAnswers.emplace_back(std::move(path), answer);
}

void TestHttpsServer::clearHugeAnswer(const std::string &path) {
    std::lock_guard lock(_mutex);
    clearHugeAnswerLocked(path);
}

// Takes no lock itself; both callers already hold _mutex.
void TestHttpsServer::clearHugeAnswerLocked(const std::string &path) {
    std::erase_if(_hugeAnswers, [&path](const auto &entry) { return entry.first == path; });
}

void TestHttpsServer::streamHugeAnswer(const HugeAnswer &answer, httplib::Response &response) {
    response.status = 200;
    if (answer.compressed) {
        // Sent compressed whatever the client asked for, as a hostile service would.
        response.set_header("Content-Encoding", "gzip");
        // The library stores the provider as a copyable function, and the filler cannot be copied,
        // so it is shared. It lives as long as the provider does.
        auto filler = std::make_shared<GzipFiller>();
        response.set_chunked_content_provider(
            "application/octet-stream",
            [filler](size_t, httplib::DataSink &sink) { return filler->writeNext(sink); });
        return;
    }
    if (answer.framing == HugeAnswer::Framing::length) {
        response.set_content_provider(answer.bytes, "application/octet-stream",
                                      [](size_t offset, size_t length, httplib::DataSink &sink) {
                                          return writePlain(sink, offset, length);
                                      });
        return;
    }
    // Copied because the provider runs after handle has returned, when the entry behind the
    // reference may be gone.
    const std::uint64_t total = answer.bytes;
    response.set_chunked_content_provider(
        "application/octet-stream", [total](size_t offset, httplib::DataSink &sink) {
            // A total of 0 means no end. With 100000 the calls write 65536 and then 34464 bytes,
            // and the next one finishes the answer.
            if (total > 0 && offset >= total) {
                sink.done();
                return true;
            }
            const std::uint64_t left = total > 0 ? total - offset : fillerBlockBytes;
            return writePlain(sink, offset, left);
        });
}

std::vector<TestHttpsServer::ReceivedRequest> TestHttpsServer::received() const {
    std::lock_guard lock(_mutex);
    // Returns a copy, so the caller can go through it while more requests arrive.
    return _received;
}

void TestHttpsServer::handle(const httplib::Request &request, httplib::Response &response) {
    ReceivedRequest record{request.method, request.path, request.target, request.body, {}};
    for (const auto &header : request.headers)
        record.headers.emplace_back(header.first, header.second);

    std::unique_lock lock(_mutex);
    // Recorded before the wait, so a test can see that a request has arrived while its answer is
    // still held.
    _received.push_back(std::move(record));
    // Waiting gives up the mutex, so the setters and other requests can go on meanwhile.
    _released.wait(lock, [this] { return !_holding || _stopping; });
    for (const auto &[path, answer] : _hugeAnswers) {
        if (path == request.path) {
            streamHugeAnswer(answer, response);
            return;
        }
    }
    for (const auto &[from, location] : _redirects) {
        if (from == request.path) {
            // 307 tells the client to repeat the same method and body at the new place.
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
            // The body has been handed to the response by now, and the return keeps the loop from
            // using the erased iterator.
            _queuedAnswers.erase(queued);
            return;
        }
    }
    response.status = _answerStatus;
    response.set_content(_answerBody, "application/json");
}
