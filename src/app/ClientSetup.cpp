#include "ClientSetup.h"

#include "Logging/LogCategories.h"
#include "Net/ServiceConfigurationLoader.h"
#include "Net/ServiceSetup.h"
#include "Platform/DesktopIdentity.h"
#include "Platform/FreedesktopNotifications.h"
#include "Platform/RendererChoice.h"
#include "Session/StartupOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QQuickWindow>
#include <cstdio>

namespace {
const auto screenshotOption = QStringLiteral("screenshot");
const auto rendererOption = QStringLiteral("renderer");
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
    parser.addOption(QCommandLineOption(
        rendererOption,
        QStringLiteral(
            "Draw with the software renderer or OpenGL instead of the one chosen for this machine."),
        QStringLiteral("software|gl")));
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

bool ClientSetup::chooseRenderer(const QCommandLineParser &parser) {
    const std::optional<RendererChoice> choice = RendererChoice::decide(
        parser.value(rendererOption), qEnvironmentVariable("QT_QUICK_BACKEND"),
        qEnvironmentVariable("LIBGL_ALWAYS_SOFTWARE"), RendererChoice::renderNodeDrivers());
    if (!choice) {
        std::fprintf(stderr, "tavuna: --renderer takes software or gl, not %s\n",
                     qPrintable(parser.value(rendererOption)));
        return false;
    }
    if (choice->renderer == RendererChoice::Renderer::Software)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    else if (choice->renderer == RendererChoice::Renderer::OpenGL)
        QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    // Glyphs rasterized by the font engine under either renderer: the window looks the same with
    // both, and OpenGL needs no distance-field glyph caches built at start-up.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    qCInfo(lcSession).noquote() << choice->describe();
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
