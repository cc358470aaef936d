// Goes 2,000 messages back in a conversation of 10,000 stored messages with the mouse wheel, at
// 100 notches a second, in a real window (440 × 760, the main window's first size), and prints:
//   - the notches it took until the 2,000th message before the newest is in view,
//   - the time that took,
//   - the frame intervals while scrolling (median, 99th percentile, worst) and the CPU per frame.
// The notches come from the X server (xdotool clicking button 4 over the list); with --synthesized,
// or without xdotool, the harness delivers the same wheel events to the window itself.
// --baseline leaves out the shared wheel handler: the views' own wheel handling, as before it.
// Run it under a display (bench/wheel_scroll.sh starts Xvfb with the software renderer).

#include "ConversationData.h"
#include "MessageListModel.h"
#include "WindowMeasures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr int messages = 10000;
constexpr int messagesBack = 2000;
constexpr int notchesPerSecond = 100;
constexpr int maxNotches = 20000;

// Counts the wheel notches the window receives, wherever they come from.
class NotchCounter : public QObject {
public:
    explicit NotchCounter(QQuickWindow *window)
        : _window(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int notches = 0;
    QElapsedTimer sinceFirst;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == _window && event->type() == QEvent::Wheel) {
            if (notches == 0) {
                sinceFirst.start();
            }
            notches += std::max(1, std::abs(static_cast<QWheelEvent *>(event)->angleDelta().y()) / 120);
        }
        return false;
    }

private:
    QQuickWindow *_window;
};
} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const bool baseline = arguments.contains(QStringLiteral("--baseline"));
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    const bool synthesized = arguments.contains(QStringLiteral("--synthesized")) || xdotool.isEmpty() ||
                             QGuiApplication::platformName() != QLatin1String("xcb");
    QQuickStyle::setStyle(QStringLiteral("Material"));
    ConversationData::signIn();
    ConversationData::storeChats(1);
    ConversationData::storeMessages(0, messages);
    const qint64 target = ConversationData::firstMessageId + messages - 1 - messagesBack;

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tavuna\n"
                      "ApplicationWindow { width: 440; height: 760; visible: true\n" +
                          QByteArray(baseline ? "" : "  WheelScrolling {}\n") +
                          "  ChatViewController { anchors.fill: parent; chatId: " +
                          QByteArray::number(ConversationData::chatId) + " } }",
                      QUrl());
    const std::unique_ptr<QQuickWindow> created = createWindow(component);
    QQuickWindow *window = created.get();
    if (!window)
        return 1;
    std::printf("%s wheel handling, %s notches, %s renderer\n", baseline ? "the views' own" : "the shared",
                synthesized ? "synthesized" : "X server (xdotool button 4)",
                qPrintable(QQuickWindow::sceneGraphBackend().isEmpty() ? QStringLiteral("default")
                                                                       : QQuickWindow::sceneGraphBackend()));

    NotchCounter counter(window);
    QQuickItem *list = nullptr;
    MessageListModel *model = nullptr;
    QProcess clicker;
    QTimer synthesizer;
    synthesizer.setTimerType(Qt::PreciseTimer);
    synthesizer.setInterval(1000 / notchesPerSecond);
    int settleFrames = 0;
    bool scrolling = false;
    std::vector<double> frames;
    std::vector<double> frameCpu;
    QElapsedTimer frameClock;
    double lastCpu = 0;

    const auto listCentre = [&] { return list->mapToScene(QPointF(list->width() / 2, list->height() / 2)); };
    const auto targetInView = [&] {
        const int row = model->rowOfMessageId(double(target));
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, row));
        const qreal top = list->property("contentY").toReal();
        return item && item->isVisible() && item->y() >= top &&
               item->y() + item->height() <= top + list->height();
    };
    const auto finish = [&](bool reached) {
        synthesizer.stop();
        if (clicker.state() != QProcess::NotRunning) {
            clicker.kill();
            clicker.waitForFinished();
        }
        const double seconds = double(counter.sinceFirst.nsecsElapsed()) / 1e9;
        std::printf("%s %d messages back: %d notches, %.1f s\n", reached ? "reached" : "NOT reached",
                    messagesBack, counter.notches, seconds);
        std::printf("frames while scrolling: %zu, interval median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                    frames.size(), percentile(frames, 0.5), percentile(frames, 0.99),
                    frames.empty() ? 0.0 : *std::max_element(frames.begin(), frames.end()));
        std::printf("CPU per frame: median %.2f ms, p99 %.2f ms\n", percentile(frameCpu, 0.5),
                    percentile(frameCpu, 0.99));
        QTimer::singleShot(0, &app, [&app, reached] { app.exit(reached ? 0 : 3); });
    };
    QObject::connect(&synthesizer, &QTimer::timeout, window, [&] {
        const QPointF at = listCentre();
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window, &event);
    });

    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!list) {
            list = findByName(window->contentItem(), QStringLiteral("messageList"));
            model = list ? list->property("messages").value<MessageListModel *>() : nullptr;
        }
        if (!scrolling) {
            // A few frames for the first rows, then the wheel starts over the list.
            if (++settleFrames == 10 && list && model) {
                scrolling = true;
                frameClock.start();
                lastCpu = processCpuMs();
                if (synthesized) {
                    synthesizer.start();
                } else {
                    const QPoint at = window->mapToGlobal(listCentre()).toPoint();
                    QProcess::execute(xdotool, {QStringLiteral("mousemove"), QStringLiteral("--sync"),
                                                QString::number(at.x()), QString::number(at.y())});
                    clicker.start(xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"),
                                            QString::number(maxNotches), QStringLiteral("--delay"),
                                            QString::number(1000 / notchesPerSecond), QStringLiteral("4")});
                }
            }
            window->update();
            return;
        }
        if (counter.notches > 0) {
            frames.push_back(double(frameClock.nsecsElapsed()) / 1e6);
            const double cpu = processCpuMs();
            frameCpu.push_back(cpu - lastCpu);
            lastCpu = cpu;
        }
        frameClock.restart();
        if (targetInView()) {
            finish(true);
        } else if (counter.notches >= maxNotches) {
            finish(false);
        }
    });
    // Wheel events that never arrive (the pointer elsewhere) end the run instead of hanging it.
    QTimer::singleShot(240000, window, [&] { finish(false); });
    return app.exec();
}
