/*
 * Holds work back until the engine's window has swapped a frame, uses that for an exit requested
 * through the environment, and logs the window's size. The window is looked up among the engine's
 * root objects at the moment of each call, so the QML has to be loaded beforehand.
 */
#include "FirstFrame.h"
#include "Logging/LogCategories.h"

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <memory>
#include <utility>

namespace {
QQuickWindow *windowOf(QQmlApplicationEngine &engine) {
    const auto roots = engine.rootObjects();
    // Also null when the first root object is not a window; later roots are not searched.
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}
} // namespace

void afterFirstFrame(QQmlApplicationEngine &engine, std::function<void()> work) {
    QQuickWindow *window = windowOf(engine);
    if (!window) {
        work();
        return;
    }
    // Frames may follow each other before the queued call runs: the work runs for the first only.
    struct Pending {
        QMetaObject::Connection connection;
        std::function<void()> work;
    };
    // Shared because the lambda needs the connection, which exists only after connect has
    // returned.
    auto pending = std::make_shared<Pending>();
    pending->work = std::move(work);
    // The signal can come from the render thread; the queued connection with qApp as context runs
    // the work on the application's thread.
    pending->connection = QObject::connect(
        window, &QQuickWindow::frameSwapped, qApp,
        [pending] {
            QObject::disconnect(pending->connection);
            if (auto work = std::exchange(pending->work, nullptr))
                work();
        },
        Qt::QueuedConnection);
}

void exitAfterFirstFrameIfAsked(QQmlApplicationEngine &engine) {
    if (qEnvironmentVariable("TAVUNA_EXIT_AFTER_FIRST_FRAME") != QLatin1String("1"))
        return;
    // Without a window the work would run at once, and exit has no effect while no event loop is
    // running.
    if (!windowOf(engine))
        return; // a failed load already ends the program
    afterFirstFrame(engine, [] { QCoreApplication::exit(0); });
}

void logFirstWindowSize(QQmlApplicationEngine &engine) {
    const QQuickWindow *window = windowOf(engine);
    if (!window || !window->screen())
        return;
    const QSize free = window->screen()->availableGeometry().size();
    qCDebug(lcUi).noquote() << QStringLiteral("first window: %1x%2, screen's free area: %3x%4")
                                   .arg(window->width())
                                   .arg(window->height())
                                   .arg(free.width())
                                   .arg(free.height());
}
