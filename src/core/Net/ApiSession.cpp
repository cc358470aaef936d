/*
 * Routes calls through the registered session, held as a plain pointer without ownership, or runs
 * them once directly when there is none.
 */
#include "Net/ApiSession.h"

#include "Logging/LogCategories.h"

#include <exception>

namespace {
ApiSession *registered = nullptr;
} // namespace

ApiSession::~ApiSession() {
    // Destroying a session that has since been replaced leaves the newer one registered.
    if (registered == this) {
        registered = nullptr;
    }
}

void ApiSession::registerSession(ApiSession *session) {
    registered = session;
}

std::optional<QString> ApiSession::currentSid() {
    return registered ? registered->sessionId() : std::nullopt;
}

QCoro::Task<Response> ApiSession::sendWithRelogin(Call call) {
    if (registered) {
        co_return co_await registered->loginIfFailed(std::move(call));
    }
    try {
        co_return co_await call();
    } catch (const std::exception &error) {
        qCWarning(lcNet).noquote() << error.what();
    }
    co_return Response();
}
