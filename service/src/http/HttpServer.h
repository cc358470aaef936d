#pragma once

#include <memory>
#include <string>

namespace httplib {
class SSLServer;
}
struct ServiceContext;

// The HTTPS server: TLS set-up, worker pool, every route, and the listening line.
class HttpServer {
public:
    explicit HttpServer(ServiceContext &context);
    ~HttpServer();

    // Binds, prints "listening on https://ADDR:PORT" and serves until stop(); false when it cannot start.
    bool run();
    void stop();

private:
    ServiceContext &context_;
    std::unique_ptr<httplib::SSLServer> server_;
};
