/*
 * Signs the user in and reflects the progress in the form's busy and loginFailed flags. login()
 * trims the input and starts run(), which handles the flags around signIn(); that one does the
 * session, credentials and stores.
 */
#include "LoginController.h"

#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "EventBus/NotifierManager.h"
#include "Session/LoginManager.h"
#include "Session/UpdateManager.h"
#include "Settings/SettingsManager.h"

#include <QPointer>

LoginController::LoginController(QObject *parent)
    : QObject(parent) {}

void LoginController::login(const QString &username, const QString &password) {
    startDetached(run(username.trimmed(), password.trimmed()), QStringLiteral("the login"));
}

QCoro::Task<> LoginController::run(QString username, QString password) {
    QPointer<LoginController> self(this);
    // Resetting first makes a repeated failure visible: the flag goes from true to false and back
    // to true, with a signal each time.
    setLoginFailed(false);
    setBusy(true);
    const bool signedIn = co_await signIn(username, password);
    // The form may be gone: a successful login replaces it by the tabs.
    if (!self)
        co_return;
    setBusy(false);
    setLoginFailed(!signedIn);
}

// Static and free of controller state, so it can finish after the form is gone and can be used
// without one. The stores are emptied first and stay so if no session is given.
QCoro::Task<bool> LoginController::signIn(QString username, QString password) {
    EntityManager::defaultManager().clearAll();
    co_await LoginManager::defaultManager().login(username, password);
    auto &settings = SettingsManager::defaultManager();
    // The session id decides about success, not a result of the login call.
    if (!LoginManager::sid()) {
        settings.setValue(SettingsManager::usernameKey, std::nullopt);
        settings.setValue(SettingsManager::passwordKey, std::nullopt);
        co_await settings.save();
        co_return false;
    }
    settings.setValue(SettingsManager::usernameKey, username);
    settings.setValue(SettingsManager::passwordKey, password);
    co_await settings.save();
    // The window shows the tabs (with the loading title) while the stores fill.
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::loginUpdated);
    // Periodic updates start only once the stores have been fetched, and the caller gets its true
    // after both.
    co_await EntityManager::defaultManager().fetchAll();
    UpdateManager::defaultManager().startForegroundUpdates();
    co_return true;
}

void LoginController::setLoginFailed(bool failed) {
    if (failed == _loginFailed)
        return;
    _loginFailed = failed;
    emit loginFailedChanged();
}

void LoginController::setBusy(bool busy) {
    if (busy == _busy)
        return;
    _busy = busy;
    emit busyChanged();
}
