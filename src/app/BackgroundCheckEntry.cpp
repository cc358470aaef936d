#include "ClientSetup.h"
#include "Logging/LogCategories.h"

#include "ProgramEntries.h"

#include "Platform/SingleInstance.h"
#include "Session/AppStartup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QTimer>

namespace {
// The toasts of the check went out as D-Bus calls that nobody waits for. The server answers its
// callers in order, so once it has answered one more call it has received every toast sent before.
QCoro::Task<> deliverSentNotifications() {
    const auto call = QDBusConnection::sessionBus().asyncCall(
        QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetServerInformation")),
        5000);
    QDBusPendingCallWatcher watcher(call);
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
}

QCoro::Task<> checkAndExit() {
    const bool completed = co_await AppStartup::runBackgroundCheck();
    co_await deliverSentNotifications();
    QCoreApplication::exit(completed ? 0 : 1);
}
} // namespace

int runBackgroundCheck(int &argc, char **argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    ClientSetup::parse(application, parser);
    if (!ClientSetup::apply(parser))
        return 2;
    // The window checks for news itself; a second check would raise every notification twice.
    if (SingleInstance::isPrimaryRunning()) {
        qCDebug(lcSession).noquote() << "background check: the window is running and checks for news itself";
        return 0;
    }
    ClientSetup::installDesktopNotifications();
    // Started from the event loop: an exit asked for before the loop runs would be lost.
    QTimer::singleShot(0, &application, [] { checkAndExit(); });
    return application.exec();
}
