#include "http/HttpServer.h"

#include "api/ChatApi.h"
#include "api/FeedApi.h"
#include "api/GroupApi.h"
#include "api/MessageApi.h"
#include "api/SessionApi.h"
#include "api/UserApi.h"
#include "core/ServiceContext.h"
#include "files/FileRoutes.h"
#include "hooks/TestHookRoutes.h"
#include "http/ApiRouter.h"

#include <httplib.h>

#include <iostream>

namespace {

constexpr size_t kMaxPayloadBytes = 64 * 1024 * 1024;

} // namespace

HttpServer::HttpServer(ServiceContext &context)
    : context_(context)
    , server_(std::make_unique<httplib::SSLServer>(context.options.certFile.c_str(),
                                                   context.options.keyFile.c_str())) {}

HttpServer::~HttpServer() = default;

bool HttpServer::run() {
    if (!server_->is_valid()) {
        std::cerr << "cannot load the certificate or key" << std::endl;
        return false;
    }
    httplib::SSLServer &server = *server_;
    // Held long polls park a worker each, so the pool is much larger than the default.
    const int workers = context_.options.workerThreads;
    server.new_task_queue = [workers] { return new httplib::ThreadPool(static_cast<size_t>(workers)); };
    server.set_tcp_nodelay(true);
    server.set_payload_max_length(kMaxPayloadBytes);
    server.set_keep_alive_max_count(1000);
    server.set_keep_alive_timeout(30);
    server.set_read_timeout(30);

    ApiRouter router(server, context_);
    if (context_.options.testHooks) {
        TestHookRoutes::registerRoutes(server, router);
    }
    SessionApi::registerRoutes(router);
    ChatApi::registerRoutes(router);
    GroupApi::registerRoutes(router);
    MessageApi::registerRoutes(router);
    FeedApi::registerRoutes(router);
    UserApi::registerRoutes(router);
    router.addFallbacks();
    FileRoutes::registerRoutes(server, context_);

    const std::string &address = context_.options.listenAddress;
    int port = context_.options.port;
    if (port == 0) {
        port = server.bind_to_any_port(address);
        if (port <= 0) {
            std::cerr << "cannot listen on " << address << std::endl;
            return false;
        }
    } else if (!server.bind_to_port(address, port)) {
        std::cerr << "cannot listen on " << address << ":" << port << std::endl;
        return false;
    }
    const bool v6 = address.find(':') != std::string::npos;
    std::cout << "listening on https://" << (v6 ? "[" + address + "]" : address) << ":" << port << std::endl;
    return server.listen_after_bind();
}

void HttpServer::stop() {
    server_->stop();
}
