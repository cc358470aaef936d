// The main window at 1400 × 900 with the chat list beside the conversation, over 60 stored chats,
// one of them of 10,000 messages and the others of 60. Opens chats one after another the way a
// click on a list row does (Navigation.openChat) and prints:
//   - the time from the request to the first frame on screen that shows the chat's newest
//     messages, for 50 different chats and for the 10,000-message chat opened again and again,
//   - the process CPU time of the same stretch, steadier than the wall clock on a busy machine,
//   - the resident memory before and after the 50 chats.
// Run it under a display (bench/pane_switch.sh starts Xvfb).

#include "ConversationData.h"
#include "WindowMeasures.h"

#include "Settings/SettingsManager.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {
constexpr int chatCount = 60;
constexpr int messagesPerChat = 60;
constexpr int switches = 50;
constexpr int largeChatRepeats = 10;

void print(const char *what, const std::vector<double> &times, const std::vector<double> &cpu) {
    std::printf(
        "%s: %zu opened, median %.1f ms, p90 %.1f ms, worst %.1f ms; CPU median %.1f ms, p90 %.1f ms\n", what,
        times.size(), percentile(times, 0.5), percentile(times, 0.9),
        *std::max_element(times.begin(), times.end()), percentile(cpu, 0.5), percentile(cpu, 0.9));
}

// The messages of the smaller chats, a few minutes apart, the newest now.
void storeSmallChat(qint64 chatId) {
    MessageManager &store = MessageManager::defaultManager();
    for (int index = 0; index < messagesPerChat; ++index) {
        store.parseMessage(
            chatId, QJsonObject{{"id", chatId * 1000 + index},
                                {"text", QStringLiteral("Message %1 of chat %2").arg(index).arg(chatId)},
                                {"sentTimestamp", ConversationData::timeOf(100000 - messagesPerChat + index)},
                                {"senderID", 1 + index % 4}});
    }
}
} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Nothing of the run is kept: the list's width and the window's place go to a file of its own.
    QTemporaryDir state;
    SettingsManager::defaultManager().setPreferenceFile(state.filePath(QStringLiteral("settings.ini")));
    ConversationData::signIn();
    ConversationData::storeChats(chatCount);
    ConversationData::storeMessages(0, 10000);
    for (qint64 chatId = 1; chatId <= chatCount; ++chatId) {
        if (chatId != ConversationData::chatId)
            storeSmallChat(chatId);
    }
    std::printf("chats stored: %d, one of 10000 messages, the others of %d\n", chatCount, messagesPerChat);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tavuna\n"
                      "ApplicationWindow { width: 1400; height: 900; visible: true\n"
                      "  function open(chatId) { return Navigation.openChat(chatId) }\n"
                      "  MainTabsPage { anchors.fill: parent; model: MainViewModel {} } }",
                      QUrl());
    const std::unique_ptr<QQuickWindow> created = createWindow(component);
    QQuickWindow *window = created.get();
    if (!window)
        return 1;

    // The order of the openings: 50 different chats, then the large chat after a small one, again
    // and again, so that each time it is built anew.
    std::vector<qint64> order;
    for (qint64 chatId = 1; int(order.size()) < switches; ++chatId) {
        if (chatId != ConversationData::chatId)
            order.push_back(chatId);
    }
    for (int round = 0; round < largeChatRepeats; ++round) {
        order.push_back(ConversationData::chatId);
        order.push_back(1 + round);
    }

    std::vector<double> smallTimes, largeTimes, smallCpu, largeCpu;
    double cpuAtRequest = 0;
    double memoryBefore = 0, memoryAfterFirst = 0, memoryAfterSwitches = 0;
    size_t next = 0;
    bool waiting = false;
    int settleFrames = 0;
    QElapsedTimer clock;
    QPointer<QQuickItem> page;

    const auto openNext = [&] {
        if (next == 1)
            memoryAfterFirst = residentMiB();
        if (next == size_t(switches))
            memoryAfterSwitches = residentMiB();
        if (next == order.size()) {
            print("a chat of 60 messages", smallTimes, smallCpu);
            print("the chat of 10000 messages", largeTimes, largeCpu);
            std::printf(
                "resident memory: %.1f MiB before, %.1f MiB after the first chat, %.1f MiB after %d chats "
                "(%+.1f MiB), %.1f MiB at the end\n",
                memoryBefore, memoryAfterFirst, memoryAfterSwitches, switches,
                memoryAfterSwitches - memoryBefore, residentMiB());
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
            return;
        }
        clock.start();
        cpuAtRequest = processCpuMs();
        QVariant opened;
        QMetaObject::invokeMethod(window, "open", Q_RETURN_ARG(QVariant, opened),
                                  Q_ARG(QVariant, double(order[next])));
        page = qvariant_cast<QQuickItem *>(opened);
        waiting = true;
    };

    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (!waiting) {
            // Before the first chat: the list's rows and pictures settle, then the memory is read.
            if (++settleFrames == 20) {
                memoryBefore = residentMiB();
                openNext();
            }
            window->update();
            return;
        }
        QQuickItem *list = page ? findByName(page, QStringLiteral("messageList")) : nullptr;
        const bool drawn = list && list->property("count").toInt() > 0 && list->isVisible();
        if (!drawn) {
            window->update();
            return;
        }
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        const double cpu = processCpuMs() - cpuAtRequest;
        const bool first = next < size_t(switches);
        if (order[next] == ConversationData::chatId) {
            largeTimes.push_back(elapsed);
            largeCpu.push_back(cpu);
        } else if (first) {
            smallTimes.push_back(elapsed);
            smallCpu.push_back(cpu);
        }
        ++next;
        waiting = false;
        // A moment between the openings, as between two clicks.
        QTimer::singleShot(30, window, openNext);
    });
    window->update();
    return app.exec();
}
