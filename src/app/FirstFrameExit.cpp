/*
 * Ends the program after the first presented frame when an environment variable asks for it; the
 * QML must be loaded before the call.
 */
#include "FirstFrameExit.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

void exitAfterFirstFrameIfAsked(QQmlApplicationEngine &engine) {
    if (qEnvironmentVariable("TAVUNA_EXIT_AFTER_FIRST_FRAME") != QLatin1String("1"))
        return;
    const auto roots = engine.rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    if (!window)
        return; // a failed load already ends the program
    // The signal may come from the render thread; queuing to the application object runs the exit
    // on the main thread.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}
