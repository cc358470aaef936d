#pragma once

#include "ServiceProcess.h"

#include <chrono>
#include <string>
#include <string_view>

typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_st SSL;

// One TLS connection to the service over which a test writes bytes exactly as it wants them:
// requests without framing, broken heads, anything an HTTP library would not send.
class RawTlsConnection {
public:
    // Connects and completes the handshake; throws std::runtime_error when it cannot. A source
    // address (another of the loopback range, such as "127.0.0.2") makes the connection come from it.
    explicit RawTlsConnection(const ServiceProcess &service, const std::string &sourceAddress = "");
    RawTlsConnection(const RawTlsConnection &) = delete;
    RawTlsConnection &operator=(const RawTlsConnection &) = delete;
    ~RawTlsConnection();

    bool write(std::string_view bytes);
    // Everything that arrives until the service closes the connection or `wait` has passed.
    std::string readUntilClosed(std::chrono::milliseconds wait);
    bool closedByService() const { return closed_; }

private:
    SSL_CTX *tls_ = nullptr;
    SSL *ssl_ = nullptr;
    int fd_ = -1;
    bool closed_ = false;
};
