/*
 * Takes an API request from its head to its JSON answer. Registration wraps each route so that
 * admit runs on the head: it checks the API key and token, the session where the route needs one,
 * the body type and, for large limits, an upload place. What it learns is kept in a shared
 * Checked, which handle receives with the complete request. handle lets an armed test fault step
 * in; otherwise run parses the parameters and calls the handler, directly or on a work pool.
 * Failures thrown as ApiError become answers in the same envelope as successes.
 */
#include "http/ApiRouter.h"

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "core/ServiceLog.h"
#include "hooks/TestHooks.h"
#include "http/ApiError.h"
#include "http/Cookies.h"
#include "http/JsonAnswer.h"
#include "storage/UserStore.h"

using nlohmann::json;

namespace {

// A user counts as online when seen within this many seconds; the stored time is refreshed no
// more often, which spares a write on every call.
constexpr int64_t kOnlineRefreshSeconds = 60;

// Decides both whether the content type is checked and whether the body is read for parameters, so
// a body sent with GET or DELETE is ignored.
bool hasBody(const HttpRequest &request) {
    return request.method == "POST" || request.method == "PUT";
}

bool isFormType(const std::string &contentType) {
    // Cuts off parameters such as "; charset=utf-8". Without a semicolon find gives npos, and
    // substr then takes the whole text.
    const std::string_view type = std::string_view(contentType).substr(0, contentType.find(';'));
    return equalsIgnoringCase(trimSpaces(type), "application/x-www-form-urlencoded");
}

// One line per call: never a query, a session id or a body.
void logAnswer(const std::string &method, const std::string &path, int code,
               std::chrono::steady_clock::time_point started) {
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    logServiceEvent(method + " " + path + " -> " + std::to_string(code) + " (" + std::to_string(elapsed) +
                    " ms)");
}

// Logs the failure and builds its answer. The waiting time, where the error has one, goes into
// both the JSON and the Retry-After header.
HttpResponse failure(const HttpRequest &request, const ApiError &error,
                     std::chrono::steady_clock::time_point started) {
    logAnswer(request.method, request.path, error.code(), started);
    json status = {{"code", error.code()}, {"message", error.what()}};
    if (const auto seconds = error.retryAfterSeconds()) {
        status["retryAfter"] = *seconds;
    }
    HttpResponse answer = jsonAnswer(error.httpStatus(), {{"status", std::move(status)}});
    if (const auto seconds = error.retryAfterSeconds()) {
        answer.setHeader("Retry-After", std::to_string(*seconds));
    }
    return answer;
}

// Adapts a handler that returns its JSON to the deferred form, so that run has to deal with one
// kind only.
DeferredApiHandler answeringAtOnce(ApiHandler handler) {
    return [handler = std::move(handler)](ApiCall &call, const ApiReply &reply) { reply(handler(call)); };
}

} // namespace

// What admission found out about a request, shared by the closures that carry it on. It lives
// until the last of them is gone, which may be after handle has returned because of a pool or a
// timer.
struct ApiRouter::Checked {
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    int64_t now = ServiceContext::currentTime(); // the time of the answer, taken before any work
    // Stays 0 on open routes, where authenticate does not run.
    int64_t userId = 0;
    std::string sessionTokenHash;
    UploadBudget::Ticket upload; // the place of an upload's body, held until the call has answered
};

ApiRouter::ApiRouter(Router &router, ServiceContext &context)
    : router_(router)
    , context_(context) {}

void ApiRouter::add(ApiRoute route) {
    // A limit of 0 stands for the default, which depends on whether the route asks for a session.
    // Other methods keep their 0.
    if (route.bodyLimit == 0 && (route.method == "POST" || route.method == "PUT")) {
        route.bodyLimit = route.access == Access::session ? Limits::maxBodyBytes : Limits::maxOpenBodyBytes;
    }
    // The registered closure owns the route, while admit, handle and the pool closures only refer
    // to it. The router therefore has to keep its routes for as long as requests are under way.
    auto shared = std::make_shared<const ApiRoute>(std::move(route));
    router_.add(shared->method, shared->pattern,
                [&context = context_, shared](HttpRequest &head) { return admit(context, *shared, head); });
}

// The routes are named before they are added: the static analyzer loses the handler of a temporary
// aggregate and reports it leaked.
void ApiRouter::get(const std::string &pattern, Access access, ApiHandler handler) {
    ApiRoute route{"GET", "/v3" + pattern, access, 0, true, answeringAtOnce(std::move(handler))};
    add(std::move(route));
}

// The handler gets an ApiReply and may call it after it has returned, for example when there is
// something to answer.
void ApiRouter::getDeferred(const std::string &pattern, Access access, DeferredApiHandler handler) {
    add({"GET", "/v3" + pattern, access, 0, true, std::move(handler)});
}

void ApiRouter::post(const std::string &pattern, Access access, ApiHandler handler, size_t bodyLimit) {
    ApiRoute route{"POST", "/v3" + pattern, access, bodyLimit, true, answeringAtOnce(std::move(handler))};
    add(std::move(route));
}

// `pool` is asked for each call, once its parameters are parsed; a null result runs the handler on
// the current thread.
void ApiRouter::getOnPool(const std::string &pattern, ApiHandler handler,
                          std::function<WorkPool *(const ApiCall &)> pool) {
    ApiRoute route{
        "GET",          "/v3" + pattern, Access::session, 0, true, answeringAtOnce(std::move(handler)),
        std::move(pool)};
    add(std::move(route));
}

// The larger body limit is what makes admit reserve an upload place. Only calls for which
// carriesImages says yes go to the image pool; the rest run at once, so plain uploads do not queue
// behind image work.
void ApiRouter::postUpload(const std::string &pattern, ApiHandler handler,
                           std::function<bool(const ApiCall &)> carriesImages) {
    WorkPool &images = context_.images;
    ApiRoute route{"POST",
                   "/v3" + pattern,
                   Access::session,
                   Limits::maxUploadBodyBytes,
                   true,
                   answeringAtOnce(std::move(handler)),
                   [&images, carriesImages = std::move(carriesImages)](const ApiCall &call) {
                       return carriesImages(call) ? &images : nullptr;
                   }};
    add(std::move(route));
}

void ApiRouter::del(const std::string &pattern, Access access, ApiHandler handler) {
    ApiRoute route{"DELETE", "/v3" + pattern, access, 0, true, answeringAtOnce(std::move(handler))};
    add(std::move(route));
}

void ApiRouter::addFallbacks() {
    for (const char *method : {"GET", "POST", "PUT", "DELETE"}) {
        // The null handler makes admit answer "no such call", but only after the key and token
        // check: a client without a valid key gets the same refusal for unknown paths as for known
        // ones.
        add({method, "/v3/.*", Access::open, 0, true, nullptr});
    }
}

Params ApiRouter::requestParams(const HttpRequest &request) {
    const std::string query = request.query();
    const std::string_view body = hasBody(request) ? std::string_view(request.body) : std::string_view();
    // Counted on the raw text, before parsing, so an enormous list is refused without building a
    // map for it. Query and body share the one limit.
    if (FormData::pairCount(query) + FormData::pairCount(body) > Limits::maxParameters) {
        throw ApiError::badRequest("more than " + std::to_string(Limits::maxParameters) + " parameters");
    }
    auto params = FormData::parse(query);
    if (!params) {
        throw ApiError::badRequest("the query is not form-encoded");
    }
    auto bodyParams = FormData::parse(body);
    if (!bodyParams) {
        throw ApiError::badRequest("the body is not form-encoded");
    }
    // The body wins over the query: "?id=1" with "id=2" in the body gives 2.
    for (auto &[key, value] : *bodyParams) {
        (*params)[key] = std::move(value);
    }
    // This has to follow the decoding, because percent escapes can produce bytes that the raw text
    // did not show.
    for (const auto &[key, value] : *params) {
        if (!FormData::isValidUtf8(key) || !FormData::isValidUtf8(value)) {
            throw ApiError::badRequest("parameters must be UTF-8");
        }
    }
    return *params;
}

// The header token must equal the cookie of the same client; nothing is looked up for it on the
// server.
void ApiRouter::checkClient(ServiceContext &context, const HttpRequest &request) {
    if (!Crypto::constantTimeEquals(request.header("X-TV-API-KEY"), context.options.apiKey)) {
        throw ApiError(codeApiKeyRefused, 403, "API key not accepted");
    }
    const std::string token = request.header("X-XSRF-TOKEN");
    const auto cookieToken = cookieValue(request.headerValues("Cookie"), "XSRF-TOKEN");
    // The test for an empty token is needed because an empty header and an empty cookie would
    // compare as equal.
    if (token.empty() || !cookieToken || !Crypto::constantTimeEquals(token, *cookieToken)) {
        throw ApiError(codeTokenMismatch, 403, "anti-forgery token does not match its cookie");
    }
}

void ApiRouter::authenticate(ServiceContext &context, const HttpRequest &request, Checked &checked) {
    const std::string session = request.header("X-TV-SESSION");
    if (session.empty()) {
        throw ApiError(codeSessionRefused, 403, "no session");
    }
    // Sessions are looked up by this digest, and the handler gets the digest too, never the
    // session id itself.
    checked.sessionTokenHash = Crypto::sha256Hex(session);
    Transaction tx(context.database);
    const auto userId = SessionStore(tx).userOf(checked.sessionTokenHash, checked.now);
    if (!userId) {
        throw ApiError(codeSessionRefused, 403, "session not accepted");
    }
    checked.userId = *userId;
    UserStore users(tx);
    // With a stored time of 1000, a call at 1059 writes nothing and one at 1060 stores the new
    // time.
    if (const auto user = users.find(*userId);
        user && checked.now - user->lastOnline >= kOnlineRefreshSeconds) {
        users.setLastOnline(*userId, checked.now);
    }
    tx.commit();
}

// Decides from the head alone whether a request is taken. The order matters: the client check
// comes before any database access, and the upload place is reserved last, so a request refused
// earlier never occupies one.
Admission ApiRouter::admit(ServiceContext &context, const ApiRoute &route, HttpRequest &head) {
    auto checked = std::make_shared<Checked>();
    try {
        checkClient(context, head);
        if (route.access == Access::session) {
            authenticate(context, head, *checked);
        }
        if (!route.handler) {
            throw ApiError::notFound("no such call");
        }
        if (hasBody(head) && !isFormType(head.header("Content-Type"))) {
            throw ApiError(codeBadRequest, 415, "the body must be application/x-www-form-urlencoded");
        }
        // Holds only for routes with a limit above the normal one. The place is counted against
        // checked.userId, so such a route needs Access::session to keep users apart.
        if (route.bodyLimit > Limits::maxBodyBytes) {
            reserveUpload(context, route, head, *checked);
        }
    } catch (const ApiError &error) {
        return Admission::refuse(failure(head, error, checked->started));
    }
    Admission admission;
    admission.bodyLimit = route.bodyLimit;
    // The closure shares `checked`, which keeps the upload place reserved while the body arrives.
    admission.handle = [&context, &route, checked](HttpRequest &request, Respond respond) {
        handle(context, route, request, checked, std::move(respond));
    };
    return admission;
}

// Reserved from the head, before the body is read: a body without a length counts with the limit.
void ApiRouter::reserveUpload(ServiceContext &context, const ApiRoute &route, const HttpRequest &head,
                              Checked &checked) {
    // With a Content-Length of 2000 and a larger limit, 2000 bytes are reserved. A missing,
    // malformed or negative length, or a Transfer-Encoding header, reserves the whole limit.
    size_t bytes = route.bodyLimit;
    if (const auto length = parseInteger(head.header("Content-Length"));
        length && *length >= 0 && head.header("Transfer-Encoding").empty()) {
        bytes = std::min(bytes, static_cast<size_t>(*length));
    }
    Overload overload = Overload::none;
    // A refusal comes back through `overload`, which also tells whose budget is full: the user's
    // gives 429, the service's 503.
    checked.upload = context.uploads.reserve(checked.userId, bytes, overload);
    if (overload == Overload::user) {
        throw ApiError::busy(false, "too many uploads of this user at once: try again in a moment");
    }
    if (overload == Overload::service) {
        throw ApiError::busy(true, "too many uploads at once: try again in a moment");
    }
}

void ApiRouter::handle(ServiceContext &context, const ApiRoute &route, HttpRequest &request,
                       std::shared_ptr<Checked> checked, Respond toConnection) {
    // The upload's place is freed with the answer: the connection may linger long after it, and
    // the same user's next upload must not be refused for a call that is over.
    Respond respond = [checked, toConnection = std::move(toConnection)](HttpResponse response) {
        checked->upload.reset();
        toConnection(std::move(response));
    };
    // take uses up a fault, so it is called only for routes that allow them; the hook routes
    // neither suffer a fault nor consume one.
    const auto fault = route.testFaults ? context.hooks.take(request.method, request.path) : std::nullopt;
    if (!fault) {
        run(context, route, request, checked, respond);
        return;
    }
    // These kinds need the real call to run, so they branch off before the switch, which answers
    // without it.
    if (TestHooks::runsTheCall(fault->kind)) {
        runThenSpoil(context, route, request, checked, respond, *fault);
        return;
    }
    HttpResponse answer;
    switch (fault->kind) {
    case FaultKind::delay:
        // The request waits on a timer, not on a worker. It outlives the wait: the connection
        // keeps it until this call has answered.
        context.scheduler.runAfter(
            std::chrono::milliseconds(fault->delayMs),
            [&context, &route, &request, checked = std::move(checked), respond = std::move(respond)] {
                // After the delay the call runs as usual, with the start and answer times taken at
                // admission, so the logged duration includes the wait.
                run(context, route, request, checked, respond);
            });
        return;
    case FaultKind::drop:
        answer.drop = true; // the client sees the connection close without an answer
        break;
    case FaultKind::malformedJson:
        // The text breaks off inside the array, so a parser fails although the status at its start
        // reads as success.
        answer.setContent(R"({"status": {"code": 0}, "conversations": [{"id": 1,)", "application/json");
        break;
    case FaultKind::nonUtf8:
        // The header promises UTF-8, but 0xe9 before a space is an unfinished sequence, and 0xff
        // and 0xfe never occur in UTF-8.
        answer.setContent(std::string("{\"status\": {\"code\": 0}, \"text\": \"caf\xe9 \xff\xfe\"}"),
                          "application/json; charset=utf-8");
        break;
    case FaultKind::refuse:
        // As the service answers a request it will not take, before doing anything.
        answer = jsonAnswer(
            400, json{{"status", {{"code", codeBadRequest}, {"message", "refused by a test fault"}}}});
        break;
    case FaultKind::dropAfter:
    case FaultKind::errorAfter:
    case FaultKind::delayAfter:
        break; // handled above
    case FaultKind::oversized:
        // Larger than any answer a client should read: a JSON text that never ends.
        answer.setContent(R"({"status": {"code": 0}, "padding": ")" +
                              std::string(size_t{40} * 1024 * 1024, 'x'),
                          "application/json");
        break;
    }
    logServiceEvent(request.method + " " + request.path + " -> test fault");
    respond(std::move(answer));
}

// Runs the call with a Respond of its own that swaps or delays the finished answer. The work is
// done and logged as usual, and error answers are spoiled just like successes.
void ApiRouter::runThenSpoil(ServiceContext &context, const ApiRoute &route, HttpRequest &request,
                             const std::shared_ptr<Checked> &checked, const Respond &respond,
                             const Fault &fault) {
    const std::string what = request.method + " " + request.path;
    // The fault and the text are captured by value because a deferred handler or a pool may answer
    // after this function has returned.
    Respond spoiled = [&context, respond, fault, what](HttpResponse answer) {
        logServiceEvent(what + " -> test fault after the call");
        if (fault.kind == FaultKind::delayAfter) {
            // The closure's own captures are const when it runs; behind a shared pointer the
            // answer can still be moved out instead of copied.
            auto held = std::make_shared<HttpResponse>(std::move(answer));
            context.scheduler.runAfter(std::chrono::milliseconds(fault.delayMs),
                                       [respond, held] { respond(std::move(*held)); });
            return;
        }
        HttpResponse replaced;
        if (fault.kind == FaultKind::dropAfter) {
            replaced.drop = true;
        } else {
            replaced =
                jsonAnswer(502, json{{"status", {{"code", codeInternal}, {"message", "bad gateway"}}}});
        }
        respond(std::move(replaced));
    };
    run(context, route, request, checked, spoiled);
}

// Parses the parameters, picks the thread and calls the handler. Each failure on the way ends in
// answerError, so the client gets an answer whether the error arises here or later on a pool.
void ApiRouter::run(ServiceContext &context, const ApiRoute &route, HttpRequest &request,
                    const std::shared_ptr<Checked> &checked, const Respond &respond) {
    const auto started = checked->started;
    const auto answerError = [&request, respond, started](const std::exception_ptr &thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const ApiError &error) {
            respond(failure(request, error, started));
        } catch (const std::exception &error) {
            logServiceFailure("internal error in " + request.path + ": " + error.what());
            respond(failure(request, ApiError(codeInternal, 500, "internal error"), started));
        }
    };
    try {
        auto call = std::make_shared<ApiCall>(ApiCall{request});
        call->now = checked->now;
        call->userId = checked->userId;
        call->sessionTokenHash = checked->sessionTokenHash;
        call->params = requestParams(request);
        const std::string method = request.method;
        const std::string path = request.path;
        // The closure may run on a pool thread after this function has returned, so what it needs
        // is captured by value or shared, apart from the route. Holding `checked` keeps the upload
        // place until the answer frees it.
        const auto invoke = [&route, call, respond, started, method, path, answerError, checked] {
            // This inner try is needed because the outer one no longer surrounds the handler once
            // a pool runs it.
            try {
                route.handler(*call, [respond, started, now = call->now, method, path](json body) {
                    // A handler that returns null or an array would leave no object to put the
                    // status in, so its result is replaced by an empty one.
                    if (!body.is_object()) {
                        body = json::object();
                    }
                    body["status"] = {{"code", codeSuccess}};
                    // A handler may set its own timestamp. Otherwise the client gets the time
                    // taken before the work, not the later moment of answering.
                    if (!body.contains("requestTimestamp")) {
                        body["requestTimestamp"] = now;
                    }
                    logAnswer(method, path, codeSuccess, started);
                    respond(jsonAnswer(200, body));
                });
            } catch (...) {
                answerError(std::current_exception());
            }
        };
        WorkPool *pool = route.pool ? route.pool(*call) : nullptr;
        if (!pool) {
            invoke();
            return;
        }
        // The request outlives the wait: the connection keeps it until this call has answered.
        if (!pool->submit(invoke)) {
            // A pool that does not take the call leads here; the throw reaches the catch below and
            // becomes a 503 with a Retry-After of 1 second.
            throw ApiError::busy(true, "too much " + pool->what() + " at once: try again in a moment");
        }
    } catch (...) {
        answerError(std::current_exception());
    }
}
