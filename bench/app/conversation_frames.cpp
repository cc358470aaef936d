// Opens the conversation screen on a chat of 10,000 stored messages in a real window, then scrolls
// it from the newest message to the oldest, one step per frame, and prints:
//   - the time from building the screen to its first frame on screen,
//   - the frame times of the scroll (median, 99th percentile, worst), from frameSwapped intervals,
//   - the resident memory before and after the scroll.
// Run it under a display (bench/conversation_frames.sh starts Xvfb).

#include "ConversationData.h"
#include "MessageListModel.h"
#include "WindowMeasures.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    ConversationData::signIn();
    ConversationData::storeChats(1);
    ConversationData::storeMessages(0, 10000);
    std::printf("messages stored: 10000\n");

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tavuna\n"
                      "ApplicationWindow { width: 440; height: 760; visible: true\n"
                      "  ChatViewController { anchors.fill: parent; chatId: " +
                          QByteArray::number(ConversationData::chatId) + " } }",
                      QUrl());

    QElapsedTimer opening;
    opening.start();
    const double openingCpu = processCpuMs();
    const std::unique_ptr<QQuickWindow> created = createWindow(component);
    QQuickWindow *window = created.get();
    if (!window)
        return 1;

    enum class Phase { opening, settling, scrolling } phase = Phase::opening;
    QQuickItem *list = nullptr;
    double memoryBefore = 0;
    std::vector<double> frames;
    std::vector<double> frameCpu;
    double lastCpu = 0;
    QElapsedTimer frameClock;
    int settleFrames = 0;
    const qreal step = 240; // logical pixels per frame: a brisk wheel scroll

    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        switch (phase) {
        case Phase::opening:
            std::printf("screen built and first frame shown: %.1f ms (%.1f ms of CPU)\n",
                        double(opening.nsecsElapsed()) / 1e6, processCpuMs() - openingCpu);
            list = findByName(window->contentItem(), QStringLiteral("messageList"));
            phase = Phase::settling;
            break;
        case Phase::settling:
            // A few frames for the first delegates and pictures, then start from the bottom.
            if (++settleFrames == 10) {
                memoryBefore = residentMiB();
                phase = Phase::scrolling;
                frameClock.start();
                lastCpu = processCpuMs();
            }
            break;
        case Phase::scrolling: {
            frames.push_back(double(frameClock.nsecsElapsed()) / 1e6);
            frameClock.restart();
            const double cpu = processCpuMs();
            frameCpu.push_back(cpu - lastCpu);
            lastCpu = cpu;
            const qreal top = list->property("originY").toReal();
            const qreal y = list->property("contentY").toReal();
            if (y <= top + 0.5) {
                const double memoryAfter = residentMiB();
                std::printf("scroll frames: %zu, median %.2f ms, p99 %.2f ms, worst %.2f ms\n", frames.size(),
                            percentile(frames, 0.5), percentile(frames, 0.99),
                            *std::max_element(frames.begin(), frames.end()));
                std::printf("CPU per scroll frame: median %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                            percentile(frameCpu, 0.5), percentile(frameCpu, 0.99),
                            *std::max_element(frameCpu.begin(), frameCpu.end()));
                std::printf("resident memory: %.1f MiB before the scroll, %.1f MiB after (+%.1f MiB)\n",
                            memoryBefore, memoryAfter, memoryAfter - memoryBefore);
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
                return;
            }
            list->setProperty("contentY", std::max(top, y - step));
            break;
        }
        }
        window->update();
    });
    return app.exec();
}
