#include "Session/LoginManager.h"

#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Logging/LogCategories.h"
#include "Net/Request.h"
#include "Session/AccountStore.h"
#include "Session/ConnectionState.h"
#include "Session/UpdateManager.h"
#include "Settings/SettingsManager.h"

#include <QJsonObject>
#include <exception>

LoginManager &LoginManager::defaultManager() {
    static LoginManager &_defaultManager = []() -> LoginManager & {
        static LoginManager manager;
        registerSession(&manager);
        return manager;
    }();
    return _defaultManager;
}

std::optional<QString> LoginManager::sid() {
    return defaultManager()._sid;
}

bool LoginManager::hasRememberedCredentials() const {
    return _username && _password && !_password->isEmpty();
}

QCoro::Task<Response> LoginManager::login(std::optional<QString> username, std::optional<QString> password) {
    if (username) {
        _username = username;
        _password = password;
    }
    // Copies: a clearing that runs while the answer is awaited must not change what this login sent.
    const std::optional<QString> sentUsername = _username;
    const std::optional<QString> sentPassword = _password;

    Response result;
    try {
        result = co_await sendLogin(sentUsername, sentPassword);
        ConnectionState::defaultState().reportOutcome(result);
        if (_sid) {
            // The account is known now; its drafts are back before the window shows the chats.
            QCoro::Task<> opening = AccountStore::openForOwnUser();
            co_await std::move(opening);
        }
    } catch (const std::exception &error) {
        qCWarning(lcSession).noquote() << error.what();
        _sid.reset();
        result = Response();
    }
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::loginUpdated);
    co_return result;
}

QCoro::Task<Response> LoginManager::sendLogin(std::optional<QString> username,
                                              std::optional<QString> password) {
    Request request(QStringLiteral("/login"), RequestMethod::post);
    request.setParam(QStringLiteral("username"), username);
    request.setParam(QStringLiteral("password"), password);
    const Response response = co_await request.send();

    const auto login = response.getElement(QStringLiteral("login"));
    const QJsonObject loginObject = login && login->isObject() ? login->toObject() : QJsonObject();
    const QJsonValue sid = loginObject.value(QStringLiteral("sid"));
    if (response.success() && sid.isString()) {
        _sid = sid.toString();
        const QJsonValue user = loginObject.value(QStringLiteral("user"));
        if (user.isObject()) {
            UserManager::defaultManager().parseUser(user.toObject(), true);
        }
    } else {
        _sid.reset();
    }
    co_return response;
}

QCoro::Task<Response> LoginManager::loginIfFailed(Call call) {
    try {
        const Response response = co_await call();
        if (response.errorCode() != Response::sessionNotAcceptedCode) {
            co_return response;
        }
        if (!hasRememberedCredentials()) {
            // Signed out, or the password was refused: there is nothing to sign in with.
            co_return response;
        }
        const Response login = co_await this->login();
        if (login.success()) {
            co_return co_await call();
        }
        if (login.errorCode() == Response::credentialsRefusedCode && _password && !_password->isEmpty()) {
            // Not awaited: the refused password is forgotten at once, the stored one soon after.
            clearUserData(true);
        }
        co_return login;
    } catch (const std::exception &error) {
        qCWarning(lcSession).noquote() << error.what();
    }
    co_return Response();
}

QCoro::Task<bool> LoginManager::clearUserData(bool passwordOnly) {
    _sid.reset();
    _password.reset();
    if (!passwordOnly) {
        _username.reset();
    }
    auto &settings = SettingsManager::defaultManager();
    if (!passwordOnly) {
        settings.setValue(SettingsManager::usernameKey, QString());
    }
    settings.setValue(SettingsManager::passwordKey, QString());
    co_await settings.save();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::loginUpdated);
    co_return true;
}

QCoro::Task<void> LoginManager::logout() {
    try {
        // The session goes along so that the service can end it: a session left alive after the
        // user signed out stays usable by anyone who saw its id (file and detail links carry it).
        const Request request(QStringLiteral("/logout"), RequestMethod::get, _sid);
        co_await request.send();
    } catch (const std::exception &error) {
        qCWarning(lcSession).noquote() << error.what();
        co_return;
    }
    co_await clearUserData(false);
    QCoro::Task<> wiping = AccountStore::wipe();
    co_await std::move(wiping);
    // Without credentials the poll would only meet a refused session every few seconds.
    UpdateManager::defaultManager().stopForegroundUpdates();
    ConnectionState::defaultState().reset();
}
