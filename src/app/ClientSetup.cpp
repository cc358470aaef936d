#include "ClientSetup.h"

#include "Localization/DefaultLocale.h"
#include "Localization/LocalizationLookup.h"
#include "Net/ServiceConfigurationLoader.h"
#include "Net/ServiceSetup.h"
#include "Platform/FreedesktopNotifications.h"
#include "Service/AppStartup.h"
#include "Service/StartupOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <cstdio>

bool ClientSetup::configure(QCoreApplication &application) {
    QCoreApplication::setApplicationName(QStringLiteral("tavuna"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVUNA_VERSION));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    ServiceConfigurationLoader::addOptions(parser);
    StartupOptions::addOptions(parser);
    parser.process(application);

    QString error = ServiceSetup::applyFrom(parser);
    if (error.isEmpty())
        error = StartupOptions::apply(parser);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "tavuna: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

void ClientSetup::installDesktopNotifications() {
    auto notifications = FreedesktopNotifications::create();
    try {
        const QString language = DefaultLocale::resolve(AppStartup::systemLocaleName()).section('_', 0, 0);
        notifications->setActionLabel(lookupAppLocalizations(language)->platform_notification_action());
    } catch (const std::exception &error) {
        qDebug().noquote() << error.what();
    }
    ToastService::install(notifications->toastService());
    NotificationService::install(notifications->notificationService());
}
