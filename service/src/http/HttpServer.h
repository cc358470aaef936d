#pragma once

#include <memory>

struct Options;
class Router;
class Scheduler;

// The HTTPS transport: TLS set-up, the listening socket, a few threads for sockets and timers and
// a pool of workers for the routes. Routes are added to router() before run().
class HttpServer {
public:
    explicit HttpServer(const Options &options);
    ~HttpServer();

    Router &router();
    // Runs delayed work on the workers; usable before run().
    Scheduler &scheduler();

    // Binds, prints "listening on https://ADDR:PORT" and serves until stop(); false when it cannot start.
    bool run();
    // Callable from any thread.
    void stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};
