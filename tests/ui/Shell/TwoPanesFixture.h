#pragma once

#include "MainWindowFixture.h"
#include "OnPrivateDisplay.h"

#include <QGuiApplication>
#include <QList>
#include <QQuickItem>
#include <QTest>
#include <algorithm>

// The signed-in main window on a private X server (each test starts itself again there), with the
// chat rows, the page stack and the pane layout at hand.
class TwoPanesTest : public MainWindowTest {
protected:
    void SetUp() override {
        if (!onPrivateDisplay())
            return;
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        MainWindowTest::SetUp();
    }
    void TearDown() override {
        if (onPrivateDisplay())
            MainWindowTest::TearDown();
    }

    void openSignedIn(int width) {
        openWindow();
        // Window-wide keys reach the active window; without a window manager nobody activates it.
        window()->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
        signInThroughForm(0);
        resizeTo(width);
        ASSERT_TRUE(waitFor([this] { return !chatRows().isEmpty(); }));
    }
    void resizeTo(int width) {
        window()->resize(width, 800);
        ASSERT_TRUE(waitFor([&] { return find("mainTabs")->width() == width; })) << find("mainTabs")->width();
    }

    // The chat rows shown in the list, top to bottom.
    QList<QQuickItem *> chatRows() const {
        QList<QQuickItem *> rows;
        collectRows(find("tabsPane"), rows);
        std::sort(rows.begin(), rows.end(), [](QQuickItem *a, QQuickItem *b) {
            return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y();
        });
        return rows;
    }
    static void collectRows(QQuickItem *item, QList<QQuickItem *> &rows) {
        for (QQuickItem *child : item->childItems()) {
            if (QByteArray(child->metaObject()->className()).startsWith("ListItemView") && child->isVisible())
                rows.append(child);
            collectRows(child, rows);
        }
    }
    static qint64 chatOf(QQuickItem *row) {
        return qint64(row->parentItem()->property("entityId").toDouble());
    }

    // Clicks the row and waits for its chat on top of the pages, the pages at rest.
    QQuickItem *openRow(int index) {
        QQuickItem *row = chatRows().value(index);
        EXPECT_TRUE(row);
        if (!row)
            return nullptr;
        const qint64 chatId = chatOf(row);
        click(row);
        QQuickItem *chat = nullptr;
        EXPECT_TRUE(waitFor([&] {
            chat = shownPage();
            return chat && chat->objectName() == "chatView" &&
                   chat->property("chatId").toLongLong() == chatId && !stack()->property("busy").toBool();
        }));
        return chat;
    }
    QQuickItem *stack() const { return find("pageStack"); }
    QQuickItem *shownPage() const { return qvariant_cast<QQuickItem *>(stack()->property("currentItem")); }
    static QRectF sceneRect(QQuickItem *item) {
        return QRectF(item->mapToScene({0, 0}), QSizeF(item->width(), item->height()));
    }
    bool twoPanes() const { return find("mainTabs")->property("twoPanes").toBool(); }
};
