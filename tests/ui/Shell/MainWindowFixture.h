#pragma once

#include "DemoServiceTest.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

// The real main window against the local demo service, loaded exactly as the program loads it.
class MainWindowTest : public DemoServiceTest {
protected:
    void TearDown() override;

    // Builds the window (after any settings a test made) and waits for its first frame.
    void openWindow();
    QQuickWindow *window() const { return _window; }

    // The first item of the window with that object name, or null.
    QQuickItem *find(const char *objectName) const;
    // The first item at or below the given one, in the visual tree, that is wanted; or null.
    static QQuickItem *findWhere(QQuickItem *item, const std::function<bool(QQuickItem *)> &wanted);
    // Waits up to 15 s for the condition; false when it never held.
    static bool waitFor(const std::function<bool()> &condition, int milliseconds = 15000);
    // A mouse click in the middle of the item.
    void click(QQuickItem *item) const;
    // Types into a text field (selecting it first) and presses the key given, if any.
    void type(QQuickItem *field, const QString &text, Qt::Key finalKey = Qt::Key_unknown) const;

    // Signs in through the form with a demo login and waits for the tabs and a completed fetch.
    void signInThroughForm(std::size_t demoUser);
    // Makes the window the active one and waits until the application knows it is in front.
    void activateWindow();
    // The text of a tab's badge, or an empty text when the badge is hidden.
    QString tabBadge(int tab) const;

    std::unique_ptr<QQmlApplicationEngine> engine;

private:
    QQuickWindow *_window = nullptr;
};
