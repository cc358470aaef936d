#include "Session/AppStartup.h"

#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "Files/FileManager.h"
#include "Localization/DefaultLocale.h"
#include "Logging/LogCategories.h"
#include "Net/Request.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Session/LoginManager.h"
#include "Session/UpdateManager.h"
#include "Settings/SettingsManager.h"

#include <exception>

QString AppStartup::systemLocaleName(const QProcessEnvironment &environment) {
    for (const char *variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        QString name = environment.value(QString::fromLatin1(variable));
        name = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        if (name.isEmpty())
            continue;
        // POSIX is another name of the C locale.
        return name == QLatin1String("POSIX") ? QStringLiteral("C") : name;
    }
    return QStringLiteral("C");
}

QCoro::Task<bool> AppStartup::initHelper(DesktopNotifications notifications) {
    QString locale;
    try {
        locale = DefaultLocale::resolve(systemLocaleName());
    } catch (const std::exception &error) {
        qCWarning(lcSession).noquote() << "locale:" << error.what();
        locale = QStringLiteral("en_US");
    }
    DefaultLocale::set(locale);

    // The shipped root certificate is already trusted: the service set-up of the program adds it
    // together with the configured CA file, before anything is sent.
    Request::setConnectionTimeout();

    // Started together; awaited in the order they were started.
    auto settings = SettingsManager::defaultManager().load();
    auto files = FileManager::defaultManager().init();
    co_await settings;
    co_await files;
    if (notifications == DesktopNotifications::now)
        co_await initDesktopNotifications();
    co_return true;
}

QCoro::Task<void> AppStartup::initDesktopNotifications() {
    co_await PlatformNotificationManager::defaultManager().init();
    startDetached(PlatformNotificationManager::defaultManager().initLaunchDetails(),
                  QStringLiteral("asking for launch details"));
}

QCoro::Task<bool> AppStartup::runBackgroundCheck() {
    try {
        co_await initHelper();
        EntityManager::defaultManager().loadLastFetchedTimestamps();
        const bool checked = co_await UpdateManager::defaultManager().onBackgroundUpdateCalled();
        // A check that could not sign in (no answer, refused credentials) has looked at nothing:
        // the scheduler must not take it for a completed one.
        if (!LoginManager::sid()) {
            qCDebug(lcSession).noquote() << "background check: not signed in";
            co_return false;
        }
        co_return checked;
    } catch (const std::exception &error) {
        qCWarning(lcSession).noquote() << "background check failed:" << error.what();
    }
    co_return false;
}
