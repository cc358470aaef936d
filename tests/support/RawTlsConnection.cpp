/*
 * Opens a blocking IPv4 socket, runs a verified TLS handshake over it and then moves bytes with no
 * HTTP layer in between. The constructor does all the connecting, so write and readUntilClosed
 * work on a finished session. A failed read marks the connection as closed, and that mark outlasts
 * the call.
 */
#include "RawTlsConnection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <stdexcept>

RawTlsConnection::RawTlsConnection(const ServiceProcess &service, const std::string &sourceAddress)
    : tls_(SSL_CTX_new(TLS_client_method())) {
    // Writing to a connection the service has closed must fail, not end the test.
    std::signal(SIGPIPE, SIG_IGN);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(service.port()));
    inet_pton(AF_INET, service.host().c_str(), &address.sin_addr);
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ >= 0 && !sourceAddress.empty()) {
        // The source port stays 0, so the kernel picks one and only the address is fixed. The bind
        // has to come before connect, which would otherwise choose the source itself.
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, sourceAddress.c_str(), &source.sin_addr);
        if (bind(fd_, reinterpret_cast<sockaddr *>(&source), sizeof source) != 0) {
            throw std::runtime_error("cannot bind to " + sourceAddress);
        }
    }
    if (!tls_ || SSL_CTX_load_verify_locations(tls_, service.caFile().c_str(), nullptr) != 1 || fd_ < 0 ||
        connect(fd_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to the service");
    }
    // With this mode a certificate that does not chain to the loaded CA makes SSL_connect fail.
    SSL_CTX_set_verify(tls_, SSL_VERIFY_PEER, nullptr);
    ssl_ = SSL_new(tls_);
    SSL_set_fd(ssl_, fd_);
    if (SSL_connect(ssl_) != 1) {
        throw std::runtime_error("the TLS handshake with the service failed");
    }
}

RawTlsConnection::~RawTlsConnection() {
    SSL_free(ssl_);
    if (fd_ >= 0) {
        // SSL_set_fd leaves the descriptor with its caller, so SSL_free does not close it.
        close(fd_);
    }
    SSL_CTX_free(tls_);
}

bool RawTlsConnection::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const int written = SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()));
        if (written <= 0) {
            return false;
        }
        // Goes on with the rest if only a part was taken.
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

std::string RawTlsConnection::readUntilClosed(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    std::string received;
    while (!closed_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // Bytes that OpenSSL has already decrypted no longer show up in poll, so they are read
        // first without waiting.
        if (SSL_pending(ssl_) == 0) {
            pollfd descriptor{fd_, POLLIN, 0};
            if (left.count() <= 0 || poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) {
                break;
            }
        }
        char chunk[16 * 1024];
        const int count = SSL_read(ssl_, chunk, sizeof chunk);
        if (count > 0) {
            received.append(chunk, static_cast<size_t>(count));
        } else if (SSL_get_error(ssl_, count) != SSL_ERROR_WANT_READ) {
            // An orderly end and a reset both count as closed; running out of time does not.
            closed_ = true;
        }
    }
    return received;
}
