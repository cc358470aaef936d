#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/thread_pool.hpp>

class Router;

struct ConnectionParts {
    boost::asio::ssl::context &tls;
    const Router &router;
    boost::asio::thread_pool &workers;
};

// Serves one client connection until it closes or times out: TLS, then requests one after another.
// Only reading, writing and waiting happen on the connection's own strand; the routes run on the
// workers, so a slow handler or a held long poll never blocks another connection.
boost::asio::awaitable<void> serveConnection(boost::asio::ip::tcp::socket socket, ConnectionParts parts);
