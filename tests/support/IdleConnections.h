#pragma once

#include "ServiceProcess.h"

#include <chrono>
#include <vector>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

// Connections to the service left idle the way a careless or hostile client leaves them: TCP
// without a TLS handshake, TLS without a request, and TLS with half a request head. Raises this
// process's descriptor limit so that a thousand fit.
class IdleConnections {
public:
    enum class Kind { tcpOnly, tlsSilent, partialHead };

    explicit IdleConnections(const ServiceProcess &service);
    IdleConnections(const IdleConnections &) = delete;
    IdleConnections &operator=(const IdleConnections &) = delete;
    ~IdleConnections();

    // Opens `count` connections of one kind; returns how many could be opened.
    int open(Kind kind, int count);
    int size() const { return static_cast<int>(connections_.size()); }
    // How many of the connections the service closes within `wait` (a read sees the end).
    int closedWithin(std::chrono::milliseconds wait);

private:
    struct Connection {
        int fd = -1;
        SSL *ssl = nullptr;
        bool closed = false;
    };

    int connectTcp() const;

    const ServiceProcess &service_;
    SSL_CTX *tls_ = nullptr;
    std::vector<Connection> connections_;
};
