#pragma once

#include "http/ApiCall.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

struct ServiceContext;

enum class Access {
    open,    // API key and anti-forgery token only
    session, // also a live session
};

using ApiHandler = std::function<nlohmann::json(ApiCall &)>;

// Registers the API below "/v3" and gives every call the same checks and the same envelope:
// API key, anti-forgery token, session, then {"status": {"code": N}, "requestTimestamp": T, …}.
class ApiRouter {
public:
    ApiRouter(httplib::Server &server, ServiceContext &context);

    void get(const std::string &pattern, Access access, ApiHandler handler);
    void post(const std::string &pattern, Access access, ApiHandler handler);
    void del(const std::string &pattern, Access access, ApiHandler handler);
    // Answers every other path below "/v3" with code 1104; register last.
    void addFallbacks();

    ServiceContext &context() { return context_; }

    // The checks before a handler runs, shared with the test hook routes.
    void checkClient(const httplib::Request &request) const;
    static Params requestParams(const httplib::Request &request);

private:
    std::function<void(const httplib::Request &, httplib::Response &)> wrap(Access access,
                                                                            ApiHandler handler);
    void authenticate(ApiCall &call);
    // A test fault for this path; true when it has answered (or dropped) the request itself.
    bool applyFault(const httplib::Request &request, httplib::Response &response);

    httplib::Server &server_;
    ServiceContext &context_;
};

void sendJson(httplib::Response &response, int httpStatus, const nlohmann::json &body);
