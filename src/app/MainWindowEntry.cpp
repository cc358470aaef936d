#include "ClientSetup.h"
#include "FirstFrameExit.h"
#include "ProgramEntries.h"

#include "EntityManagers/DetachedTask.h"
#include "Localization/AppLocalizations.h"
#include "Service/AppStartup.h"
#include "Service/Application.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTimer>

namespace {
QCoro::Task<> startMainWindow(QQmlApplicationEngine *engine) {
    try {
        co_await AppStartup::initHelper();
    } catch (const std::exception &error) {
        qDebug().noquote() << "start-up failed:" << error.what();
        QCoreApplication::exit(1);
        co_return;
    }
    engine->load(QUrl(QStringLiteral("qrc:/Tavuna/qml/Main.qml")));
    exitAfterFirstFrameIfAsked(*engine);
    startDetached(Application::init(), QStringLiteral("signing in at start-up"));
}
} // namespace

int runMainWindow(int &argc, char **argv) {
    QGuiApplication application(argc, argv);
    if (!ClientSetup::configure(application))
        return 2;
    ClientSetup::installDesktopNotifications();
    AppLocalizations::installForSystem();

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    // Started from the event loop: an exit asked for before the loop runs would be lost.
    QTimer::singleShot(0, &application,
                       [&engine] { startDetached(startMainWindow(&engine), QStringLiteral("start-up")); });
    return application.exec();
}
