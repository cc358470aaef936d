/*
 * Opens connections to a service, leaves them idle at a chosen stage, and counts how many the
 * service closes. A connection stops after the TCP connect, after the TLS handshake, or in the
 * middle of a request head. Opened connections stay in one list, which the closing check polls and
 * marks and the destructor releases.
 */
#include "IdleConnections.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>

IdleConnections::IdleConnections(const ServiceProcess &service)
    : service_(service)
    , tls_(SSL_CTX_new(TLS_client_method())) {
    // Writing to a connection the service has closed must fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    // Each connection takes a descriptor, so the soft limit is raised to the hard one. If that
    // fails, open() may return fewer connections than asked for.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (!tls_ || SSL_CTX_load_verify_locations(tls_, service.caFile().c_str(), nullptr) != 1) {
        throw std::runtime_error("cannot set up TLS for idle connections");
    }
    SSL_CTX_set_verify(tls_, SSL_VERIFY_PEER, nullptr);
}

IdleConnections::~IdleConnections() {
    for (const auto &connection : connections_) {
        SSL_free(connection.ssl); // no close_notify: the peer may be gone
        close(connection.fd);
    }
    SSL_CTX_free(tls_);
}

int IdleConnections::connectTcp() const {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(service_.port()));
    // Accepts a numeric IPv4 address; a host name fails here and gives -1.
    if (inet_pton(AF_INET, service_.host().c_str(), &address.sin_addr) != 1) {
        return -1;
    }
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Stops at the first failure and returns how many connections this call added, so the caller has
// to compare the result with count.
int IdleConnections::open(Kind kind, int count) {
    int opened = 0;
    for (int i = 0; i < count; ++i) {
        Connection connection;
        connection.fd = connectTcp();
        if (connection.fd < 0) {
            break;
        }
        if (kind != Kind::tcpOnly) {
            connection.ssl = SSL_new(tls_);
            SSL_set_fd(connection.ssl, connection.fd);
            bool ready = SSL_connect(connection.ssl) == 1;
            if (ready && kind == Kind::partialHead) {
                // The empty line that would end the head is left out, so the service keeps waiting
                // for the rest of the request.
                const std::string start =
                    "GET /v3/latestVersion HTTP/1.1\r\nHost: " + service_.host() + "\r\n";
                ready = SSL_write(connection.ssl, start.data(), static_cast<int>(start.size())) > 0;
            }
            if (!ready) {
                SSL_free(connection.ssl);
                close(connection.fd);
                break;
            }
        }
        connections_.push_back(connection);
        ++opened;
    }
    return opened;
}

// The result covers the whole list, not just this call: if three were found closed before and two
// more close now, it returns 5. It returns early once all are closed.
int IdleConnections::closedWithin(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    int closed = 0;
    for (const auto &connection : connections_) {
        closed += connection.closed ? 1 : 0;
    }
    while (closed < size()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Also keeps a negative timeout from poll(), which would then wait without limit.
        if (left.count() <= 0) {
            break;
        }
        // Rebuilt each round so that closed connections drop out. Both vectors are filled
        // together, so index i means the same connection in each.
        std::vector<pollfd> watched;
        std::vector<Connection *> open;
        for (auto &connection : connections_) {
            if (!connection.closed) {
                watched.push_back({connection.fd, POLLIN, 0});
                open.push_back(&connection);
            }
        }
        // After a timeout or an interrupted wait, the loop goes back to check the deadline.
        if (poll(watched.data(), watched.size(), static_cast<int>(left.count())) <= 0) {
            continue;
        }
        for (size_t i = 0; i < watched.size(); ++i) {
            if (watched[i].revents == 0) {
                continue;
            }
            // What arrives is dropped unread (TLS records such as session tickets): only the end counts.
            char scratch[4096];
            const ssize_t count = recv(watched[i].fd, scratch, sizeof scratch, MSG_DONTWAIT);
            // Zero is an orderly end, and an error such as a reset counts as closed too. EAGAIN
            // means that there was nothing to read. Data beyond the buffer's size keeps the socket
            // readable for the next round.
            if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                open[i]->closed = true;
                ++closed;
            }
        }
    }
    return closed;
}
