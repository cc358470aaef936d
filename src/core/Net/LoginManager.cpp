#include "Net/LoginManager.h"

// Scaffolding until the login session is built: enough for the stores to link.

LoginManager &LoginManager::defaultManager() {
    static LoginManager instance;
    return instance;
}

std::optional<QString> LoginManager::sid() {
    return std::nullopt;
}

QCoro::Task<Response> LoginManager::login(std::optional<QString>, std::optional<QString>) {
    co_return Response();
}

QCoro::Task<Response> LoginManager::loginIfFailed(Call call) {
    co_return co_await call();
}
