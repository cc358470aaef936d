#pragma once

#include "http/ApiCall.h"
#include "http/Router.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

struct Fault;

struct ServiceContext;
class WorkPool;

enum class Access {
    open,    // API key and anti-forgery token only
    session, // also a live session
};

using ApiHandler = std::function<nlohmann::json(ApiCall &)>;
using ApiReply = std::function<void(nlohmann::json)>;
// Answers through `reply`, once, now or later from any thread; may throw an ApiError before that.
using DeferredApiHandler = std::function<void(ApiCall &, ApiReply)>;

struct ApiRoute {
    std::string method;
    std::string pattern; // the full path
    Access access = Access::session;
    size_t bodyLimit = 0; // 0: the limit for calls of this access; GET and DELETE take no body
    bool testFaults = true;
    DeferredApiHandler handler; // none: "no such call", answered before any body is read
    // The pool a call runs on when it is work that must not take every worker (pictures, large
    // reads); none, or no route function: on the workers.
    std::function<WorkPool *(const ApiCall &)> pool;
};

// Registers the API below "/v3" and gives every call the same checks and the same envelope:
// API key, anti-forgery token, session and content type before the body is read, then
// {"status": {"code": N}, "requestTimestamp": T, …}.
class ApiRouter {
public:
    ApiRouter(Router &router, ServiceContext &context);

    void get(const std::string &pattern, Access access, ApiHandler handler);
    void getDeferred(const std::string &pattern, Access access, DeferredApiHandler handler);
    void post(const std::string &pattern, Access access, ApiHandler handler, size_t bodyLimit = 0);
    // A call that runs on the pool the function names for it (or on the workers when it names none).
    void getOnPool(const std::string &pattern, ApiHandler handler,
                   std::function<WorkPool *(const ApiCall &)> pool);
    // A call that may carry files or pictures: the upload body limit and budget, and the image
    // work's threads for the calls that do carry them.
    void postUpload(const std::string &pattern, ApiHandler handler,
                    std::function<bool(const ApiCall &)> carriesImages);
    void del(const std::string &pattern, Access access, ApiHandler handler);
    void add(ApiRoute route);
    // Answers every other path below "/v3" with code 1104; register last.
    void addFallbacks();

    ServiceContext &context() { return context_; }

    static Params requestParams(const HttpRequest &request);

private:
    // The routes outlive this registrar: what runs per request gets the context, not `this`.
    struct Checked; // what the checks before the body found out

    static Admission admit(ServiceContext &context, const ApiRoute &route, HttpRequest &head);
    static void checkClient(ServiceContext &context, const HttpRequest &request);
    static void authenticate(ServiceContext &context, const HttpRequest &request, Checked &checked);
    static void handle(ServiceContext &context, const ApiRoute &route, HttpRequest &request,
                       std::shared_ptr<Checked> checked, Respond respond);
    static void run(ServiceContext &context, const ApiRoute &route, HttpRequest &request,
                    const std::shared_ptr<Checked> &checked, const Respond &respond);
    // Runs the call, then answers it as the armed fault says (dropped, an error, or late).
    static void runThenSpoil(ServiceContext &context, const ApiRoute &route, HttpRequest &request,
                             const std::shared_ptr<Checked> &checked, const Respond &respond,
                             const Fault &fault);
    static void reserveUpload(ServiceContext &context, const ApiRoute &route, const HttpRequest &head,
                              Checked &checked);

    Router &router_;
    ServiceContext &context_;
};
