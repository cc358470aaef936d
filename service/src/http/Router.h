#pragma once

#include "core/Limits.h"
#include "http/HttpMessage.h"

#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

// Answers a request exactly once, at once or later, from any thread.
using Respond = std::function<void(HttpResponse)>;
// Runs on a worker with the complete request.
using BodyHandler = std::function<void(HttpRequest &request, Respond respond)>;

// A route's decision on a request whose head has arrived: either an answer given without reading
// the body (the connection then closes), or how large a body it takes and what to do with it.
struct Admission {
    std::optional<HttpResponse> refusal;
    size_t bodyLimit = Limits::maxOpenBodyBytes;
    BodyHandler handle;

    static Admission refuse(HttpResponse answer);
};

// Runs on a worker before the body is read, so checks that need no body (the caller, the session,
// the content type) cost the service nothing of a stranger's body.
using RouteHandler = std::function<Admission(HttpRequest &head)>;

// The route table: method and full-path pattern; the first route registered that matches wins.
class Router {
public:
    void add(const std::string &method, const std::string &pattern, RouteHandler handler);
    // A GET answered from the head alone.
    void get(const std::string &pattern, std::function<HttpResponse(const HttpRequest &)> handler);

    // Fills the request's matches and asks its route; without one the answer is 1104.
    Admission admit(HttpRequest &head) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        RouteHandler handler;
    };
    std::vector<Route> routes_;
};
