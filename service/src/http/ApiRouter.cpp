#include "http/ApiRouter.h"

#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "hooks/TestHooks.h"
#include "http/ApiError.h"
#include "storage/UserStore.h"

#include <httplib.h>
#include <openssl/ssl.h>
#include <sys/socket.h>

#include <chrono>
#include <iostream>
#include <thread>

using nlohmann::json;

namespace {

// A user counts as online when seen within this many seconds; the stored time is refreshed no
// more often, which spares a write on every call.
constexpr int64_t kOnlineRefreshSeconds = 60;

std::string trim(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return "";
    }
    const size_t end = text.find_last_not_of(" \t");
    return std::string(text.substr(start, end - start + 1));
}

std::optional<std::string> cookie(const httplib::Request &request, const std::string &name) {
    const size_t count = request.get_header_value_count("Cookie");
    for (size_t i = 0; i < count; ++i) {
        const std::string header = request.get_header_value("Cookie", i);
        size_t start = 0;
        while (start <= header.size()) {
            size_t end = header.find(';', start);
            if (end == std::string::npos) {
                end = header.size();
            }
            const std::string pair = trim(std::string_view(header).substr(start, end - start));
            const size_t equals = pair.find('=');
            if (equals != std::string::npos && pair.substr(0, equals) == name) {
                return pair.substr(equals + 1);
            }
            start = end + 1;
        }
    }
    return std::nullopt;
}

std::string queryOf(const std::string &target) {
    const size_t question = target.find('?');
    return question == std::string::npos ? "" : target.substr(question + 1);
}

} // namespace

void sendJson(httplib::Response &response, int httpStatus, const json &body) {
    response.status = httpStatus;
    response.set_header("Cache-Control", "no-store");
    response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace),
                         "application/json; charset=utf-8");
}

ApiRouter::ApiRouter(httplib::Server &server, ServiceContext &context)
    : server_(server)
    , context_(context) {}

void ApiRouter::get(const std::string &pattern, Access access, ApiHandler handler) {
    server_.Get("/v3" + pattern, wrap(access, std::move(handler)));
}

void ApiRouter::post(const std::string &pattern, Access access, ApiHandler handler) {
    server_.Post("/v3" + pattern, wrap(access, std::move(handler)));
}

void ApiRouter::del(const std::string &pattern, Access access, ApiHandler handler) {
    server_.Delete("/v3" + pattern, wrap(access, std::move(handler)));
}

void ApiRouter::addFallbacks() {
    const auto unknown =
        wrap(Access::open, [](ApiCall &) -> json { throw ApiError::notFound("no such call"); });
    server_.Get("/v3/.*", unknown);
    server_.Post("/v3/.*", unknown);
    server_.Put("/v3/.*", unknown);
    server_.Delete("/v3/.*", unknown);
}

Params ApiRouter::requestParams(const httplib::Request &request) {
    auto params = FormData::parse(queryOf(request.target));
    if (!params) {
        throw ApiError::badRequest("the query is not form-encoded");
    }
    if (request.method == "POST" || request.method == "PUT") {
        const std::string type = request.get_header_value("Content-Type");
        if (type.empty() || type.rfind("application/x-www-form-urlencoded", 0) == 0) {
            auto body = FormData::parse(request.body);
            if (!body) {
                throw ApiError::badRequest("the body is not form-encoded");
            }
            for (auto &[key, value] : *body) {
                (*params)[key] = std::move(value);
            }
        } else {
            throw ApiError::badRequest("the body must be application/x-www-form-urlencoded");
        }
    }
    for (const auto &[key, value] : *params) {
        if (!FormData::isValidUtf8(key) || !FormData::isValidUtf8(value)) {
            throw ApiError::badRequest("parameters must be UTF-8");
        }
    }
    return *params;
}

void ApiRouter::checkClient(const httplib::Request &request) const {
    if (!Crypto::constantTimeEquals(request.get_header_value("X-TV-API-KEY"), context_.options.apiKey)) {
        throw ApiError(codeApiKeyRefused, 403, "API key not accepted");
    }
    const std::string token = request.get_header_value("X-XSRF-TOKEN");
    const auto cookieToken = cookie(request, "XSRF-TOKEN");
    if (token.empty() || !cookieToken || !Crypto::constantTimeEquals(token, *cookieToken)) {
        throw ApiError(codeTokenMismatch, 403, "anti-forgery token does not match its cookie");
    }
}

void ApiRouter::authenticate(ApiCall &call) {
    const std::string session = call.request.get_header_value("X-TV-SESSION");
    if (session.empty()) {
        throw ApiError(codeSessionRefused, 403, "no session");
    }
    call.sessionTokenHash = Crypto::sha256Hex(session);
    Transaction tx(context_.database);
    const auto userId = SessionStore(tx).userOf(call.sessionTokenHash, call.now);
    if (!userId) {
        throw ApiError(codeSessionRefused, 403, "session not accepted");
    }
    call.userId = *userId;
    UserStore users(tx);
    if (const auto user = users.find(*userId); user && call.now - user->lastOnline >= kOnlineRefreshSeconds) {
        users.setLastOnline(*userId, call.now);
    }
    tx.commit();
}

bool ApiRouter::applyFault(const httplib::Request &request, httplib::Response &response) {
    const auto fault = context_.hooks.take(request.path);
    if (!fault) {
        return false;
    }
    switch (fault->kind) {
    case FaultKind::delay:
        std::this_thread::sleep_for(std::chrono::milliseconds(fault->delayMs));
        return false;
    case FaultKind::drop:
        // Cut the connection under the server's feet: the client sees it close without an answer.
        if (request.ssl) {
            ::shutdown(SSL_get_fd(request.ssl), SHUT_RDWR);
        }
        response.status = 500;
        return true;
    case FaultKind::malformedJson:
        response.status = 200;
        response.set_content(R"({"status": {"code": 0}, "conversations": [{"id": 1,)", "application/json");
        return true;
    case FaultKind::nonUtf8:
        response.status = 200;
        response.set_content(std::string("{\"status\": {\"code\": 0}, \"text\": \"caf\xe9 \xff\xfe\"}"),
                             "application/json; charset=utf-8");
        return true;
    }
    return false;
}

std::function<void(const httplib::Request &, httplib::Response &)> ApiRouter::wrap(Access access,
                                                                                   ApiHandler handler) {
    return [this, access, handler = std::move(handler)](const httplib::Request &request,
                                                        httplib::Response &response) {
        const auto started = std::chrono::steady_clock::now();
        if (applyFault(request, response)) {
            std::cerr << request.method << " " << request.path << " -> test fault" << std::endl;
            return;
        }
        int httpStatus = 200;
        int code = codeSuccess;
        json body;
        try {
            ApiCall call{request};
            call.now = ServiceContext::currentTime();
            checkClient(request);
            call.params = requestParams(request);
            if (access == Access::session) {
                authenticate(call);
            }
            body = handler(call);
            if (!body.is_object()) {
                body = json::object();
            }
            body["status"] = {{"code", codeSuccess}};
            if (!body.contains("requestTimestamp")) {
                body["requestTimestamp"] = call.now;
            }
        } catch (const ApiError &error) {
            httpStatus = error.httpStatus();
            code = error.code();
            body = {{"status", {{"code", code}, {"message", error.what()}}}};
        } catch (const std::exception &error) {
            std::cerr << "internal error in " << request.path << ": " << error.what() << std::endl;
            httpStatus = 500;
            code = codeInternal;
            body = {{"status", {{"code", code}, {"message", "internal error"}}}};
        }
        sendJson(response, httpStatus, body);
        const auto elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
                .count();
        std::cerr << request.method << " " << request.path << " -> " << code << " (" << elapsed << " ms)"
                  << std::endl;
    };
}
