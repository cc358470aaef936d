#include "ClientSetup.h"

#include "Net/ServiceConfigurationLoader.h"
#include "Net/ServiceSetup.h"
#include "Platform/DesktopIdentity.h"
#include "Platform/FreedesktopNotifications.h"
#include "Service/StartupOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

namespace {
const auto screenshotOption = QStringLiteral("screenshot");
} // namespace

void ClientSetup::parse(QCoreApplication &application, QCommandLineParser &parser) {
    QCoreApplication::setApplicationName(QStringLiteral("tavuna"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVUNA_VERSION));
    parser.addHelpOption();
    parser.addVersionOption();
    ServiceConfigurationLoader::addOptions(parser);
    StartupOptions::addOptions(parser);
    parser.addOption(QCommandLineOption(
        screenshotOption,
        QStringLiteral("Render the login screen and every tab in the light and the dark theme as PNG "
                       "files into DIR, then exit."),
        QStringLiteral("DIR")));
    parser.process(application);
}

QString ClientSetup::screenshotDirectory(const QCommandLineParser &parser) {
    return parser.value(screenshotOption);
}

bool ClientSetup::apply(const QCommandLineParser &parser) {
    QString error = ServiceSetup::applyFrom(parser);
    if (error.isEmpty())
        error = StartupOptions::apply(parser);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tavuna: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

std::shared_ptr<FreedesktopNotifications> ClientSetup::installDesktopNotifications() {
    // The localized action label is handed over by the notification manager's init.
    auto notifications = FreedesktopNotifications::create();
    // Servers show the launcher entry's icon and name and group the notifications under it.
    notifications->setDesktopEntry(DesktopIdentity::applicationId);
    ToastService::install(notifications->toastService());
    NotificationService::install(notifications->notificationService());
    return notifications;
}
