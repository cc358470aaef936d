#include "FirstFrame.h"
#include "Logging/LogCategories.h"

#include "ProgramEntries.h"

#include "Platform/WindowCommandReader.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>
#include <unistd.h>

namespace {
// The program that opened the window names it, brings it to the front and closes it through the
// window's standard input.
void followCommands(QQuickWindow *window) {
    auto *commands = new WindowCommandReader(STDIN_FILENO, window);
    QObject::connect(commands, &WindowCommandReader::titleRequested, window, &QWindow::setTitle);
    QObject::connect(commands, &WindowCommandReader::showRequested, window, [window] {
        window->show();
        window->raise();
        window->requestActivate();
    });
    QObject::connect(commands, &WindowCommandReader::closeRequested, window, &QWindow::close);
}
} // namespace

int runImageViewer(int &argc, char **argv, const QStringList &arguments) {
    bool isNumber = false;
    const qint64 windowId = arguments.at(1).toLongLong(&isNumber);
    if (!isNumber) {
        std::fprintf(stderr, "tavuna: %s is not a window id\n", qPrintable(arguments.at(1)));
        return 2;
    }
    const QFileInfo image(arguments.at(2));

    // The viewer is a process of its own: no settings, no network, no notifications.
    QGuiApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavuna"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    // The module's QML files live below qrc:/Tavuna; without this only its C++ types are found.
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.setInitialProperties({
        {QStringLiteral("imageSource"), QUrl::fromLocalFile(image.absoluteFilePath())},
    });
    engine.load(QUrl(QStringLiteral("qrc:/Tavuna/Gallery/FullScreenViewController.qml")));
    const auto roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!window)
        return 1;
    qCDebug(lcUi) << "image viewer window" << windowId;
    followCommands(window);
    exitAfterFirstFrameIfAsked(engine);
    return application.exec();
}
