/*
 * Accepts TCP connections on one listening socket and hands each to serveConnection() as a
 * coroutine, while route work goes to a separate worker pool. One state object holds the I/O
 * context, the pool, the TLS settings, the router and the connection counts, and doubles as the
 * scheduler for delayed work. run() loads the certificate, binds, starts the accept loop and
 * blocks. stop() ends both the I/O context and the pool, after which run() joins its threads and
 * returns.
 */
#include "http/HttpServer.h"

#include "core/Limits.h"
#include "core/Options.h"
#include "core/Scheduler.h"
#include "core/ServiceLog.h"
#include "http/Connection.h"
#include "http/Router.h"

#include <boost/asio/as_tuple.hpp>
#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/asio/use_awaitable.hpp>

#include <sys/resource.h>

#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// Sockets and TLS handshakes are cheap next to the routes' work; two threads keep one slow
// handshake from delaying every other connection.
constexpr int kIoThreads = 2;

// Every open connection is a descriptor: allow as many as the system lets this process have.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        // The soft limit goes up to the hard limit, which needs no privilege; if the call fails,
        // the old limit stays.
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

} // namespace

struct HttpServer::State : Scheduler {
    explicit State(const Options &options)
        : options(options)
        , workers(static_cast<size_t>(options.workerThreads)) {}

    void runAfter(std::chrono::milliseconds delay, std::function<void()> work) override {
        // The handler holds its own timer, because destroying a timer cancels the wait. It runs on
        // an I/O thread and only posts the work, so slow work does not hold up sockets. A delay
        // that ends before run() is served once run() starts.
        auto timer = std::make_shared<asio::steady_timer>(io, delay);
        timer->async_wait([this, timer, work = std::move(work)](const boost::system::error_code &) {
            asio::post(workers, work);
        });
    }

    // Counts a new connection from the address; false when it would be one too many.
    bool admitConnection(const std::string &address) {
        std::lock_guard lock(connectionsMutex);
        // operator[] creates an entry with count 0 for a new address, so a refusal takes it out
        // again; otherwise refused addresses would pile up in the map.
        size_t &fromAddress = connectionsByAddress[address];
        if (fromAddress >= Limits::maxConnectionsPerAddress || connectionCount >= Limits::maxConnections) {
            if (fromAddress == 0) {
                connectionsByAddress.erase(address);
            }
            return false;
        }
        ++fromAddress;
        ++connectionCount;
        return true;
    }

    // Pairs with one successful admitConnection(); erasing at zero keeps only addresses with open
    // connections in the map.
    void connectionEnded(const std::string &address) {
        std::lock_guard lock(connectionsMutex);
        --connectionCount;
        if (const auto found = connectionsByAddress.find(address);
            found != connectionsByAddress.end() && --found->second == 0) {
            connectionsByAddress.erase(found);
        }
    }

    asio::awaitable<void> acceptConnections() {
        const ConnectionParts parts{tls, router, workers};
        while (acceptor.is_open()) {
            // Each socket gets its own strand, so one connection's handlers do not overlap
            // although several threads run the context. as_tuple delivers errors as values; an
            // exception would end this loop.
            auto accepted =
                co_await acceptor.async_accept(asio::make_strand(io), asio::as_tuple(asio::use_awaitable));
            const auto error = std::get<0>(accepted);
            if (error == asio::error::operation_aborted) {
                co_return;
            }
            if (error) {
                // Out of descriptors, or a client gone before it was taken: try again shortly.
                asio::steady_timer pause(io, std::chrono::milliseconds(50));
                const auto paused = co_await pause.async_wait(asio::as_tuple(asio::use_awaitable));
                (void)paused;
                continue;
            }
            tcp::socket socket(std::move(std::get<1>(accepted)));
            boost::system::error_code ignored;
            const std::string address = socket.remote_endpoint(ignored).address().to_string();
            if (!admitConnection(address)) {
                // Over the limit of open connections: closed before any TLS work is spent on it.
                socket.close(ignored);
                continue;
            }
            // Taken before the call, because argument evaluation order is unspecified and the
            // socket could already be moved from.
            const auto executor = socket.get_executor();
            // The completion handler runs whether the coroutine returns or throws, so an admitted
            // connection is counted down either way.
            asio::co_spawn(executor, serveConnection(std::move(socket), parts),
                           [this, address](const std::exception_ptr &) { connectionEnded(address); });
        }
    }

    bool bind() {
        boost::system::error_code error;
        tcp::resolver resolver(io);
        const auto found = resolver.resolve(options.listenAddress, std::to_string(options.port),
                                            tcp::resolver::passive | tcp::resolver::numeric_service, error);
        if (error || found.empty()) {
            return false;
        }
        // Only the first resolved address is used, even when a name has several.
        const tcp::endpoint endpoint = found.begin()->endpoint();
        acceptor.open(endpoint.protocol(), error);
        if (!error) {
            acceptor.set_option(asio::socket_base::reuse_address(true), error);
            acceptor.bind(endpoint, error);
        }
        if (!error) {
            acceptor.listen(asio::socket_base::max_listen_connections, error);
        }
        return !error;
    }

    const Options &options;
    asio::io_context io;
    asio::thread_pool workers;
    asio::ssl::context tls{asio::ssl::context::tls_server};
    tcp::acceptor acceptor{io};
    Router router;
    // Guards the map and the total together, since connections may start and end on different I/O
    // threads.
    std::mutex connectionsMutex;
    std::unordered_map<std::string, size_t> connectionsByAddress;
    size_t connectionCount = 0;
};

HttpServer::HttpServer(const Options &options)
    : state_(std::make_unique<State>(options)) {}

HttpServer::~HttpServer() {
    // Not stop(): its posted closing of the acceptor could throw, and the acceptor closes with the state.
    state_->io.stop();
    // Queued work is dropped, while join() waits for running tasks, which may still use the state.
    state_->workers.stop();
    state_->workers.join();
}

Router &HttpServer::router() {
    return state_->router;
}

Scheduler &HttpServer::scheduler() {
    return *state_;
}

bool HttpServer::run() {
    State &state = *state_;
    boost::system::error_code error;
    state.tls.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                              asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                              asio::ssl::context::no_tlsv1_1,
                          error);
    // The TLS files are loaded before binding, so a bad certificate or key fails without opening
    // the port.
    state.tls.use_certificate_chain_file(state.options.certFile, error);
    if (!error) {
        state.tls.use_private_key_file(state.options.keyFile, asio::ssl::context::pem, error);
    }
    if (error) {
        logServiceFailure("cannot load the certificate or key");
        return false;
    }
    raiseDescriptorLimit();
    const std::string &address = state.options.listenAddress;
    if (!state.bind()) {
        logServiceFailure("cannot listen on " + address + ":" + std::to_string(state.options.port));
        return false;
    }
    // Asked of the socket, since a configured port of 0 lets the system choose one.
    const int port = state.acceptor.local_endpoint(error).port();
    const bool v6 = address.find(':') != std::string::npos;
    std::cout << "listening on https://" << (v6 ? "[" + address + "]" : address) << ":" << port << std::endl;

    // This only queues the accept loop, which starts with io.run() below. The calling thread is
    // itself an I/O thread, so with kIoThreads at 2 one extra thread is started.
    asio::co_spawn(state.io, state.acceptConnections(), asio::detached);
    std::vector<std::thread> threads;
    for (int i = 1; i < kIoThreads; ++i) {
        threads.emplace_back([&state] { state.io.run(); });
    }
    state.io.run();
    for (auto &thread : threads) {
        thread.join();
    }
    // Nothing of the routes runs once this returns.
    state.workers.stop();
    state.workers.join();
    return true;
}

void HttpServer::stop() {
    State &state = *state_;
    asio::post(state.io, [&state] {
        boost::system::error_code ignored;
        state.acceptor.close(ignored);
    });
    // io.run() returns once the handlers in progress finish; open connections are not waited for.
    state.io.stop();
    state.workers.stop();
}
