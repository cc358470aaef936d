#pragma once

#include "Net/ApiSession.h"
#include "Net/Response.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// The session with the service: login, one re-login and repeat when the session expired, logout.
//
// The user name and password of the last explicit login are remembered in memory for re-logins.
// They are forgotten on logout, when the user data is cleared, and (the password alone) when the
// service refuses them during a re-login: a signed-out client must not sign itself in again, and a
// refused password must not be sent again every few seconds.
class LoginManager : public ApiSession {
public:
    static LoginManager &defaultManager();
    static std::optional<QString> sid();

    QCoro::Task<Response> login(std::optional<QString> username = {}, std::optional<QString> password = {});
    QCoro::Task<Response> loginIfFailed(Call call) override;
    QCoro::Task<bool> clearUserData(bool passwordOnly = false);
    QCoro::Task<void> logout();

    const std::optional<QString> &username() const { return _username; }
    const std::optional<QString> &password() const { return _password; }
    // A re-login needs both a user name and a password that is not empty.
    bool hasRememberedCredentials() const;

private:
    std::optional<QString> sessionId() const override { return _sid; }
    // Sends "/login" and takes the session from the answer; throws what sending throws.
    QCoro::Task<Response> sendLogin(std::optional<QString> username, std::optional<QString> password);

    std::optional<QString> _username;
    std::optional<QString> _password;
    std::optional<QString> _sid;
};
