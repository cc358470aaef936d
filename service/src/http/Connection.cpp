/*
 * Serves one TLS connection as a coroutine, from the handshake through a loop of requests to the
 * close. A request is taken in two stages: its head is read and admitted by the router, which sets
 * the body limit or refuses, and then the body is read and the admitted call is run. Admission and
 * the call run on the worker pool, while the coroutine is suspended and resumes with their result
 * on its own executor. The read buffer and the peer's addresses are shared by all requests of the
 * connection. Failed reads and writes come back as values and mostly end the connection, and
 * exceptions from the router's code become 500 answers.
 */
#include "http/Connection.h"

#include "core/Limits.h"
#include "core/ServiceLog.h"
#include "http/ApiError.h"
#include "http/BodyEncoding.h"
#include "http/JsonAnswer.h"
#include "http/Router.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <memory>
#include <mutex>
#include <optional>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using Stream = beast::ssl_stream<beast::tcp_stream>;

namespace {

// With this token an await yields a tuple whose first element is the error code, so a lost
// connection or a timeout is tested with std::get<0> instead of being thrown.
constexpr auto noThrow = asio::as_tuple(asio::use_awaitable);

// The handler of a suspended coroutine, completed once from whichever thread has the result.
template <typename Result, typename Handler> class PendingResult {
public:
    explicit PendingResult(Handler handler)
        : handler_(std::move(handler)) {}

    // The first call takes the handler out under the lock, and later calls find none and drop
    // their result. So when a route answers and then throws, the 500 from the catch block is
    // ignored. The handler is posted to its own executor, so the coroutine does not resume on the
    // thread that had the result.
    void complete(Result result) {
        std::optional<Handler> handler;
        {
            std::lock_guard lock(mutex_);
            if (handler_) {
                handler.emplace(std::move(*handler_));
                // Moving out of an optional leaves it engaged, so without the reset a second call
                // would complete a moved-from handler.
                handler_.reset();
            }
        }
        if (handler) {
            const auto executor = asio::get_associated_executor(*handler);
            asio::post(executor, [handler = std::move(*handler), result = std::move(result)]() mutable {
                std::move(handler)(std::move(result));
            });
        }
    }

private:
    std::mutex mutex_;
    std::optional<Handler> handler_;
};

// Runs `work` on a worker and resumes with the value it hands to its callback, which it may call
// later and from any thread (a held long poll calls it when a change arrives).
template <typename Result, typename Work>
asio::awaitable<Result> onWorkers(asio::thread_pool &workers, Work work) {
    return asio::async_initiate<const asio::use_awaitable_t<> &, void(Result)>(
        [&workers](auto handler, Work work) {
            using Pending = PendingResult<Result, decltype(handler)>;
            // Shared, because the handler can only be moved, while the callback holding it may be
            // copied and may outlive the worker's task.
            auto pending = std::make_shared<Pending>(std::move(handler));
            asio::post(workers, [pending, work = std::move(work)]() mutable {
                work([pending](Result result) { pending->complete(std::move(result)); });
            });
        },
        asio::use_awaitable, std::move(work));
}

// The exception's text goes to the log; the client is told no more than "internal error".
HttpResponse internalError(const std::string &where, const std::exception &error) {
    logServiceFailure(std::string("internal error ") + where + ": " + error.what());
    return errorAnswer(codeInternal, 500, "internal error");
}

HttpRequest requestOf(const http::request_header<> &head, const HttpRequest &peer) {
    HttpRequest request = peer;
    request.method = std::string(head.method_string());
    request.target = std::string(head.target());
    // A target of "/v3/a?x=1" gives the path "/v3/a"; without a '?' find returns npos and substr
    // keeps the whole target.
    request.path = request.target.substr(0, request.target.find('?'));
    for (const auto &field : head) {
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    return request;
}

HttpRequest peerOf(const asio::ip::tcp::socket &socket) {
    HttpRequest peer;
    // A client that has already gone makes the endpoint calls fail; with an error code they yield
    // a default endpoint instead of throwing.
    boost::system::error_code ignored;
    peer.remoteAddress = socket.remote_endpoint(ignored).address().to_string();
    const auto local = socket.local_endpoint(ignored);
    peer.localAddress = local.address().to_string();
    peer.localPort = local.port();
    return peer;
}

// Why a body cannot be taken, known from the head alone.
std::optional<HttpResponse> refusalOfBody(const http::request_parser<http::empty_body> &head, size_t limit) {
    // A chunked body declares no length and passes here; the parser's body limit stops it during
    // the read. With a limit of 1000, a declared 1000 is accepted and 1001 gets a 413.
    if (head.content_length() && *head.content_length() > limit) {
        return errorAnswer(codeBadRequest, 413,
                           "the body is larger than " + std::to_string(limit) + " bytes");
    }
    const auto encoding = std::string(head.get()[http::field::content_encoding]);
    if (BodyEncoding::of(encoding) == BodyEncoding::Kind::unsupported) {
        return errorAnswer(codeBadRequest, 415, "the body's encoding is not gzip or deflate");
    }
    return std::nullopt;
}

// Applies the limit a second time, now to the unpacked size, as the parser has counted the bytes
// as sent. An empty result means that the body is ready for the route, either unpacked or never
// compressed.
std::optional<HttpResponse> decodeBody(HttpRequest &request, size_t limit) {
    if (BodyEncoding::of(request.header("Content-Encoding")) != BodyEncoding::Kind::compressed) {
        return std::nullopt;
    }
    const auto failure = BodyEncoding::inflate(request.body, limit);
    if (failure == BodyEncoding::Failure::tooLarge) {
        return errorAnswer(codeBadRequest, 413,
                           "the unpacked body is larger than " + std::to_string(limit) + " bytes");
    }
    if (failure) {
        return errorAnswer(codeBadRequest, 400, "the compressed body is damaged");
    }
    return std::nullopt;
}

template <typename Body>
void fillHeaders(http::response<Body> &message, const HttpResponse &response, bool keepAlive) {
    message.result(static_cast<unsigned>(response.status));
    for (const auto &[name, value] : response.headers) {
        // insert keeps earlier fields of the same name, so a header listed twice is sent twice.
        message.insert(name, value);
    }
    message.keep_alive(keepAlive);
}

// g++ 12 mishandles temporaries inside co_await expressions in conditions and structured bindings
// of awaited results (it destroys them twice), so every coroutine below awaits into named values.

// Writes the answer; false when the connection is gone.
asio::awaitable<bool> write(Stream &stream, HttpResponse &response, bool keepAlive) {
    // One deadline covers the whole answer, including a large file.
    beast::get_lowest_layer(stream).expires_after(Limits::writeTimeout);
    if (response.file) {
        http::file_body::value_type file;
        beast::error_code error;
        file.open(response.file->c_str(), beast::file_mode::scan, error);
        if (!error) {
            http::response<http::file_body> message(http::status::ok, 11, std::move(file));
            fillHeaders(message, response, keepAlive);
            // Derives the Content-Length from the body, so it must follow the point where the
            // message received its body.
            message.prepare_payload();
            const auto written = co_await http::async_write(stream, message, noThrow);
            co_return !std::get<0>(written);
        }
        // Replaces the status and headers meant for the file too, then goes out as an ordinary
        // text answer below.
        response = errorAnswer(codeNotFound, 404, "no such file");
    }
    http::response<http::string_body> message(http::status::ok, 11, std::move(response.body));
    fillHeaders(message, response, keepAlive);
    message.prepare_payload();
    const auto written = co_await http::async_write(stream, message, noThrow);
    co_return !std::get<0>(written);
}

// Ends a connection whose client may still be sending: stop writing, then read and drop what
// arrives for a little while, so that closing does not reset the connection before the client
// has read the answer.
asio::awaitable<void> lingerAndClose(Stream &stream) {
    // Works below TLS, since bytes that are thrown away need no decrypting.
    auto &tcp = beast::get_lowest_layer(stream);
    boost::system::error_code ignored;
    tcp.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    // Set once before the loop, so a client that keeps sending cannot extend the wait; end of
    // stream, an error or this timeout ends the loop.
    tcp.expires_after(Limits::lingerTimeout);
    std::vector<char> scratch(size_t{16} * 1024);
    bool open = true;
    while (open) {
        const auto read = co_await tcp.async_read_some(asio::buffer(scratch), noThrow);
        open = !std::get<0>(read);
    }
    tcp.close();
}

asio::awaitable<void> answerAndClose(Stream &stream, HttpResponse &response) {
    const bool written = co_await write(stream, response, false);
    if (written) {
        co_await lingerAndClose(stream);
    }
}

// Tells bad input, which deserves an answer, from a lost connection. Beast's HTTP errors share one
// category, and bad_target serves just to obtain it. The two exceptions mean that the client
// closed between requests or in the middle of one, so nobody is left to answer.
bool isParseError(const boost::system::error_code &error) {
    return error.category() == http::make_error_code(http::error::bad_target).category() &&
           error != http::error::end_of_stream && error != http::error::partial_message;
}

} // namespace

asio::awaitable<void> serveConnection(asio::ip::tcp::socket socket, ConnectionParts parts) {
    boost::system::error_code ignored;
    socket.set_option(asio::ip::tcp::no_delay(true), ignored);
    const HttpRequest peer = peerOf(socket);
    Stream stream(std::move(socket), parts.tls);
    auto &tcp = beast::get_lowest_layer(stream);

    tcp.expires_after(Limits::handshakeTimeout);
    const auto handshake = co_await stream.async_handshake(asio::ssl::stream_base::server, noThrow);
    if (std::get<0>(handshake)) {
        co_return;
    }
    // Lives outside the loop because a read may take in more than the head: the start of the body
    // or the next request stays here for the following read.
    beast::flat_buffer buffer;
    bool first = true;
    while (true) {
        http::request_parser<http::empty_body> head;
        head.header_limit(Limits::maxHeaderBytes);
        head.body_limit(boost::none); // each route sets its own limit below
        // A connection that has sent nothing yet gets less time than one between its requests.
        tcp.expires_after(first ? Limits::firstRequestTimeout : Limits::idleTimeout);
        first = false;
        const auto headRead = co_await http::async_read_header(stream, buffer, head, noThrow);
        if (const auto error = std::get<0>(headRead)) {
            std::optional<HttpResponse> answer;
            // Tested first, because header_limit is in the same category and isParseError would
            // turn it into a 400.
            if (error == http::error::header_limit) {
                answer = errorAnswer(codeBadRequest, 431, "the request head is too large");
            } else if (isParseError(error)) {
                answer = errorAnswer(codeBadRequest, 400, "not an HTTP request");
            }
            if (answer) {
                co_await answerAndClose(stream, *answer);
            }
            co_return;
        }

        HttpRequest request = requestOf(head.get(), peer);
        // An exception must become a refusal here: if it left the worker's task, done would not be
        // called and the coroutine would never resume. The references into the coroutine's frame
        // hold because it stays suspended until then.
        const auto admit = [&](auto done) {
            try {
                done(parts.router.admit(request));
            } catch (const std::exception &error) {
                done(Admission::refuse(internalError("admitting a request", error)));
            }
        };
        Admission admission = co_await onWorkers<Admission>(parts.workers, admit);
        std::optional<HttpResponse> refusal = std::move(admission.refusal);
        if (!refusal) {
            refusal = refusalOfBody(head, admission.bodyLimit);
        }
        if (refusal) {
            // Refused before the body: keep the connection only when no body is on its way.
            const bool keepAlive = head.is_done() && head.get().keep_alive() && !refusal->close;
            // A POST with "Content-Length: 10" is not done after its head, and on a kept
            // connection its ten unread bytes would be parsed as the next request.
            if (!keepAlive) {
                co_await answerAndClose(stream, *refusal);
                co_return;
            }
            const bool written = co_await write(stream, *refusal, true);
            if (!written) {
                co_return;
            }
            continue;
        }

        // Such a client holds its body back until told to go on, so a refused upload is never
        // sent; the go-ahead has to come after admission.
        if (!head.is_done() && beast::iequals(head.get()[http::field::expect], "100-continue")) {
            http::response<http::empty_body> proceed(http::status::continue_, head.get().version());
            const auto written = co_await http::async_write(stream, proceed, noThrow);
            if (std::get<0>(written)) {
                co_return;
            }
        }
        // Carries the parsed head over to a parser that stores a body. It also carries over the
        // missing limit, so the admitted one has to be set before reading.
        http::request_parser<http::string_body> full(std::move(head));
        full.body_limit(admission.bodyLimit);
        tcp.expires_after(Limits::bodyTimeout);
        const auto bodyRead = co_await http::async_read(stream, buffer, full, noThrow);
        if (const auto error = std::get<0>(bodyRead)) {
            std::optional<HttpResponse> answer;
            // Like header_limit above, body_limit must be tested before the general parse errors.
            if (error == http::error::body_limit) {
                answer =
                    errorAnswer(codeBadRequest, 413,
                                "the body is larger than " + std::to_string(admission.bodyLimit) + " bytes");
            } else if (isParseError(error)) {
                answer = errorAnswer(codeBadRequest, 400, "the body is malformed");
            }
            if (answer) {
                co_await answerAndClose(stream, *answer);
            }
            co_return;
        }
        request.body = std::move(full.get().body());
        const bool keepAlive = full.get().keep_alive();

        tcp.expires_never(); // a long poll may take its time; the route answers
        // Unpacking happens here so that it takes a worker's time and not the connection's
        // executor. Each path has to end in a respond, at once or later, or the coroutine stays
        // suspended with no deadline running.
        const auto handle = [&](const Respond &respond) {
            try {
                if (auto problem = decodeBody(request, admission.bodyLimit)) {
                    respond(std::move(*problem));
                    return;
                }
                admission.handle(request, respond);
            } catch (const std::exception &error) {
                respond(internalError("in " + request.path, error));
            }
        };
        HttpResponse response = co_await onWorkers<HttpResponse>(parts.workers, handle);
        // Closes both directions without writing a byte, so the client sees a lost connection
        // instead of an answer.
        if (response.drop) {
            tcp.socket().shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
            tcp.close();
            co_return;
        }
        // Both sides have a say: the client through its request's keep-alive, the route through
        // close.
        const bool staysOpen = keepAlive && !response.close;
        const bool written = co_await write(stream, response, staysOpen);
        if (!written) {
            co_return;
        }
        if (!staysOpen) {
            co_await lingerAndClose(stream);
            co_return;
        }
    }
}
