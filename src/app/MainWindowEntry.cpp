#include "ClientSetup.h"
#include "Logging/LogCategories.h"

#include "Desktop/DesktopSession.h"
#include "FileDialogRequests.h"
#include "FirstFrame.h"
#include "ProgramEntries.h"
#include "ScreenshotTour.h"
#include "TextFonts.h"

#include "EntityManagers/DetachedTask.h"
#include "Localization/AppLocalizations.h"
#include "Net/RequestsOnTheirWay.h"
#include "Platform/PlatformOverride.h"
#include "Platform/ProcessWindowLauncher.h"
#include "Platform/TerminationSignals.h"
#include "Session/AppStartup.h"
#include "Session/Application.h"
#include "Session/ReconnectTriggers.h"
#include "Session/UpdateManager.h"
#include "Store/LocalStore.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QTimer>

namespace {
QCoro::Task<> takeScreenshots(QQmlApplicationEngine *engine, QString directory) {
    const bool saved = co_await runScreenshotTour(engine, directory);
    QCoreApplication::exit(saved ? 0 : 1);
}

QCoro::Task<> startMainWindow(QQmlApplicationEngine *engine, QString screenshotDirectory) {
    try {
        co_await AppStartup::initHelper(AppStartup::DesktopNotifications::later);
    } catch (const std::exception &error) {
        qCWarning(lcSession).noquote() << "start-up failed:" << error.what();
        QCoreApplication::exit(1);
        co_return;
    }
    // The screenshots show demo data of their own, not the last run's store.
    if (screenshotDirectory.isEmpty())
        Application::startReadingStore();
    engine->load(QUrl(QStringLiteral("qrc:/Tavuna/Shell/Main.qml")));
    afterFirstFrame(*engine, [engine] {
        logFirstWindowSize(*engine);
        startDetached(AppStartup::initDesktopNotifications(), QStringLiteral("setting up notifications"));
        ReconnectTriggers::watchSystem(QCoreApplication::instance());
    });
    if (!screenshotDirectory.isEmpty()) {
        startDetached(takeScreenshots(engine, screenshotDirectory), QStringLiteral("the screenshots"));
        co_return;
    }
    exitAfterFirstFrameIfAsked(*engine);
    startDetached(Application::init(), QStringLiteral("signing in at start-up"));
}
} // namespace

int runMainWindow(int &argc, char **argv) {
    ClientSetup::answerWithoutDisplay(argc, argv);
    QGuiApplication application(argc, argv);
    QCommandLineParser parser;
    ClientSetup::parse(application, parser);
    const QString screenshotDirectory = ClientSetup::screenshotDirectory(parser);
    // Screenshots are taken by a run of their own, beside any window the user has open. Handing over
    // comes before the configuration takes effect: a second start needs none of it.
    std::optional<DesktopSession> desktop;
    if (screenshotDirectory.isEmpty()) {
        if (const auto exitCode = desktop.emplace().handOverToRunningWindow())
            return *exitCode;
    }
    if (!ClientSetup::apply(parser) || !ClientSetup::chooseRenderer(parser))
        return 2;
    TerminationSignals::quitOnTermination();
    // The window keeps what the user saw and wrote; --state-dir may have chosen the place already.
    LocalStore &localStore = LocalStore::defaultStore();
    if (localStore.root().isEmpty())
        localStore.setRoot(LocalStore::defaultRoot());
    TextFonts::install();
    application.setWindowIcon(QIcon(QStringLiteral(":/Tavuna/lib/Resources/app_icon_128.png")));
    const auto notifications = ClientSetup::installDesktopNotifications();
    FileDialogRequests::installAsFileOpenDialog();
    AppLocalizations::installForSystem();
    // The image viewer windows are this program started again; they end with the main window.
    const PlatformOverride<WindowLauncher> viewerWindows(
        std::make_unique<ProcessWindowLauncher>(QCoreApplication::applicationFilePath()));

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    if (desktop)
        desktop->attach(engine, notifications.get());
    // The module's QML files live below qrc:/Tavuna; without this only its C++ types are found.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    // Started from the event loop: an exit asked for before the loop runs would be lost.
    QTimer::singleShot(0, &application, [&engine, screenshotDirectory] {
        startDetached(startMainWindow(&engine, screenshotDirectory), QStringLiteral("start-up"));
    });
    const int exitCode = application.exec();
    // The held poll, and whatever else is on its way, ends while the stores and the window its
    // coroutines use still exist; no new poll starts meanwhile.
    UpdateManager::defaultManager().stopForegroundUpdates();
    if (!endRequestsOnTheirWay(std::chrono::seconds(2)))
        qCWarning(lcSession) << "requests were still running at quit";
    // The composers saved their drafts as the loop ended; they and any waiting writes reach the
    // disk here, for at most a second.
    localStore.shutdown(std::chrono::seconds(1));
    return exitCode;
}
