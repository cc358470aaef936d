#include "../Shell/MainWindowFixture.h"

#include "AwaitTask.h"
#include "ServicePeer.h"

#include "ChatController.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "WheelScrolling.h"

#include <QGuiApplication>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>

namespace {

// The real window against the demo service: what one wheel notch and one touchpad delta move.
class WheelScrollingWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
    }

    // A wheel event over the middle of the item, as the window system delivers it.
    void turnWheel(QQuickItem *item, QPoint angle, QPoint pixels = {}) const {
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QWheelEvent event(at, window()->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          pixels.isNull() ? Qt::NoScrollPhase : Qt::ScrollUpdate, false);
        QCoreApplication::sendEvent(window(), &event);
    }

    static qreal contentY(const QQuickItem *view) { return view->property("contentY").toReal(); }

    // A chat of many messages, read, open at its newest message.
    QQuickItem *openLongChat() {
        const auto &login = service->demoLogins().at(1);
        ServicePeer writer(*service, login.username, login.password);
        const qint64 chatId = writer.directChatWith(UserManager::defaultManager().ownUserId());
        for (int i = 1; i <= 40; ++i) {
            writer.postMessage(chatId, "line " + std::to_string(i));
        }
        awaitTask(ChatManager::defaultManager().marksAsRead(chatId));
        awaitTask(EntityManager::defaultManager().fetchAll());
        NotifierManager::defaultManager().showTab(0, int(chatId));
        EXPECT_TRUE(waitFor([this] { return find("chatView"); }));
        EXPECT_TRUE(waitFor([this] { return !find("pageStack")->property("busy").toBool(); }));
        QQuickItem *list = find("messageList");
        EXPECT_TRUE(waitFor([&] { return list->property("contentHeight").toReal() > 3 * list->height(); }));
        QMetaObject::invokeMethod(list, "showNewest");
        return list;
    }

    // Where the view stands once nothing moves it any more: a fling would carry it on.
    static qreal settledContentY(const QQuickItem *view) {
        QTest::qWait(400);
        return contentY(view);
    }
};

// The system's wheel setting in lines of text, at scale 1.0.
qreal notchPixels() {
    return QGuiApplication::styleHints()->wheelScrollLines() * WheelScrolling::lineHeight;
}

TEST_F(WheelScrollingWindowTest, aNotchMovesTheConversationByTheWheelLinesAndAPixelDeltaByItsPixels) {
    QQuickItem *list = openLongChat();
    ASSERT_TRUE(list);
    const qreal notch = notchPixels();
    ASSERT_GT(notch, 0);
    const qreal newest = settledContentY(list);

    turnWheel(list, {0, 120});
    EXPECT_DOUBLE_EQ(contentY(list), newest - notch) << "not at once";
    EXPECT_DOUBLE_EQ(settledContentY(list), newest - notch) << "the content went on moving";
    turnWheel(list, {0, 96}, {0, 37});
    EXPECT_DOUBLE_EQ(settledContentY(list), newest - notch - 37);
    turnWheel(list, {0, -120});
    EXPECT_DOUBLE_EQ(settledContentY(list), newest - 37);
    // At the newest message a turn towards the user goes no further.
    turnWheel(list, {0, -360});
    EXPECT_DOUBLE_EQ(settledContentY(list), newest);
}

TEST_F(WheelScrollingWindowTest, aNotchMovesTheSettingsListByTheSameDistance) {
    NotifierManager::defaultManager().showTab(3);
    ASSERT_TRUE(waitFor([this] { return find("settingsList") && find("settingsList")->isVisible(); }));
    QQuickItem *list = find("settingsList");
    const qreal notch = notchPixels();
    ASSERT_GT(notch, 0);
    ASSERT_GT(list->property("contentHeight").toReal(), list->height() + notch) << "the list fits the window";
    const qreal top = settledContentY(list);

    turnWheel(list, {0, -120});
    EXPECT_DOUBLE_EQ(settledContentY(list), top + notch);
    turnWheel(list, {0, -84}, {0, -21});
    EXPECT_DOUBLE_EQ(settledContentY(list), top + notch + 21);
    // Above the first row there is nothing: the list stops there without bouncing.
    turnWheel(list, {0, 1200});
    EXPECT_DOUBLE_EQ(settledContentY(list), top);
}

} // namespace
