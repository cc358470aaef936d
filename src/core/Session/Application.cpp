#include "Session/Application.h"

#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "Net/TrustedCertificates.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Session/AccountStore.h"
#include "Session/LoginManager.h"
#include "Session/UpdateManager.h"
#include "Settings/SettingsManager.h"

#include <optional>
#include <utility>

namespace {
std::optional<QCoro::Task<bool>> &storeReading() {
    static std::optional<QCoro::Task<bool>> reading;
    return reading;
}
} // namespace

void Application::startReadingStore() {
    if (storeReading() || !SettingsManager::defaultManager().hasLoginCredentials())
        return;
    // The sign-in follows at once; the login screen has time to read them when it is used.
    TrustedCertificates::startReadingSystemRoots();
    storeReading().emplace(AccountStore::openLastAccount());
}

QCoro::Task<void> Application::init() {
    const SettingsManager &settings = SettingsManager::defaultManager();
    if (!settings.hasLoginCredentials())
        co_return; // the login screen takes over
    // The list shows what the last run saw while the service is asked; the fetch updates it in place.
    if (std::optional<QCoro::Task<bool>> reading = std::exchange(storeReading(), std::nullopt))
        co_await std::move(*reading);
    else
        co_await AccountStore::openLastAccount();
    // Whatever the login's result: without a session the stores answer with their failure and the
    // update timer keeps trying.
    co_await LoginManager::defaultManager().login(settings.getValue(SettingsManager::usernameKey),
                                                  settings.getValue(SettingsManager::passwordKey));
    co_await EntityManager::defaultManager().fetchAll();
    UpdateManager::defaultManager().startForegroundUpdates();
    PlatformNotificationManager::defaultManager().requestPermissions();
    startDetached(UpdateManager::defaultManager().checkForAppUpdatesWithInfoDialog(false),
                  QStringLiteral("the version check"));
}
