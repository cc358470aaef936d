#pragma once

#include "Net/Response.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The session with the service: login, one re-login and repeat when the session expired, logout.
class LoginManager {
public:
    using Call = std::function<QCoro::Task<Response>()>;

    static LoginManager &defaultManager();
    static std::optional<QString> sid();

    QCoro::Task<Response> login(std::optional<QString> username = {}, std::optional<QString> password = {});
    QCoro::Task<Response> loginIfFailed(Call call);
    QCoro::Task<bool> clearUserData(bool passwordOnly = false);
    QCoro::Task<void> logout();
};
