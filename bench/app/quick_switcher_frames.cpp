// The quick switcher over 2,000 chats in a real window: the time from the key (Ctrl+K) to the first
// frame that shows the list, and from each typed letter to the frame that shows the refiltered
// list, both measured to QQuickWindow::frameSwapped. Prints the median and the worst of 20 openings
// and of every letter typed in them.
// Run it under a display (bench/quick_switcher_frames.sh starts Xvfb).

#include "ConversationData.h"
#include "WindowMeasures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

double worst(const std::vector<double> &values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

// As the window system delivers a key: shortcuts first, then the focused control.
void sendKey(QQuickWindow *window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(window, key, modifiers);
}

void sendLetter(QQuickWindow *window, char letter) {
    QTest::keyClick(window, letter);
}
} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    ConversationData::signIn();
    ConversationData::storeChats(2000);
    std::printf("chats stored: 2000\n");

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    // The window's own page stack, so that the switcher is enabled as when someone is signed in.
    component.setData("import QtQuick\nimport QtQuick.Controls\nimport Tavuna\n"
                      "ApplicationWindow { id: window; width: 1000; height: 760; visible: true\n"
                      "  StackView { id: stack; anchors.fill: parent; initialItem: Item {}\n"
                      "    Component.onCompleted: Navigation.attach(stack, null) }\n"
                      "  FindHost {} }",
                      QUrl());
    const std::unique_ptr<QQuickWindow> created = createWindow(component);
    QQuickWindow *window = created.get();
    if (!window)
        return 1;

    // The switcher answers the keys of the active window only.
    window->requestActivate();
    if (!QTest::qWaitForWindowActive(window)) {
        std::fprintf(stderr, "the window did not become active\n");
        return 1;
    }

    const QString letters = QStringLiteral("1234");
    constexpr int openings = 20;
    std::vector<double> openTimes;
    std::vector<double> letterTimes;
    QElapsedTimer clock;
    // What the next swapped frame completes; empty while nothing is measured.
    std::function<void()> onFrame;
    int opening = 0;
    int letter = 0;

    std::function<void()> next;
    next = [&] {
        QQuickItem *field = findByName(window->contentItem(), QStringLiteral("quickSwitcherField"));
        const bool shown = field && field->isVisible();
        if (!shown) {
            if (opening == openings) {
                std::printf("Ctrl+K to the list drawn: median %.2f ms, worst %.2f ms (%zu openings)\n",
                            median(openTimes), worst(openTimes), openTimes.size());
                std::printf("each letter to the list drawn: median %.2f ms, worst %.2f ms (%zu letters)\n",
                            median(letterTimes), worst(letterTimes), letterTimes.size());
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
                return;
            }
            ++opening;
            letter = 0;
            onFrame = [&] { openTimes.push_back(double(clock.nsecsElapsed()) / 1e6); };
            clock.start();
            sendKey(window, Qt::Key_K, Qt::ControlModifier);
        } else if (letter < letters.size()) {
            const QChar typed = letters.at(letter++);
            onFrame = [&] { letterTimes.push_back(double(clock.nsecsElapsed()) / 1e6); };
            clock.start();
            sendLetter(window, typed.toLatin1());
        } else {
            onFrame = {};
            sendKey(window, Qt::Key_Escape, Qt::NoModifier);
            // The closing animation runs out before the next opening.
            QTimer::singleShot(400, window, next);
            return;
        }
        window->update();
    };

    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (onFrame) {
            onFrame();
            onFrame = {};
            // The popup's opening animation takes its time; the next key comes once it has run.
            QTimer::singleShot(letter == 0 ? 400 : 30, window, next);
        }
    });
    QTimer::singleShot(1000, window, next);
    return app.exec();
}
