#include "FirstFrameExit.h"
#include "ProgramEntries.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QUrl>
#include <cstdio>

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
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &application,
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.setInitialProperties({
        {QStringLiteral("windowId"), windowId},
        {QStringLiteral("imageSource"), QUrl::fromLocalFile(image.absoluteFilePath())},
        {QStringLiteral("fileName"), image.fileName()},
    });
    engine.load(QUrl(QStringLiteral("qrc:/Tavuna/qml/ViewControllers/FullScreenViewController.qml")));
    exitAfterFirstFrameIfAsked(engine);
    return application.exec();
}
