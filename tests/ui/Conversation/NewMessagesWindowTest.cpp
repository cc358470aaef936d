#include "../Shell/MainWindowFixture.h"

#include "AwaitTask.h"
#include "ServicePeer.h"

#include "ChatController.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "MessageListModel.h"

#include <QTest>

namespace {

// The real window signed in as the first demo user, and a demo user without a chat with them yet,
// who writes while the user is away.
class NewMessagesWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
        activateWindow();
        if (HasFatalFailure())
            return;
        for (std::size_t i = 1; i < service->demoLogins().size() && !writer; ++i) {
            const auto &login = service->demoLogins().at(i);
            auto candidate = std::make_unique<ServicePeer>(*service, login.username, login.password);
            if (!hasDirectChatWith(candidate->userId())) {
                writer = std::move(candidate);
            }
        }
        ASSERT_TRUE(writer) << "every demo user has a direct chat with the first one";
        chatId = writer->directChatWith(UserManager::defaultManager().ownUserId());
    }

    static bool hasDirectChatWith(qint64 userId) {
        for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
            const UserPtr other = chat->getOtherUser();
            if (!chat->isGroup() && other && other->id() == userId) {
                return true;
            }
        }
        return false;
    }

    // Posts "read i" for the messages the user had seen and "unread i" for those they had not; the
    // newest page (20) is posted a second later, so that the first fetch holds none of the older.
    void postWhileAway(int read, int unread) {
        for (int i = 1; i <= read; ++i) {
            writer->postMessage(chatId, "read " + std::to_string(i));
        }
        ASSERT_TRUE(awaitTask(ChatManager::defaultManager().marksAsRead(chatId)).success());
        for (int i = 1; i <= unread; ++i) {
            if (i == unread - 19) {
                QTest::qWait(1100);
            }
            writer->postMessage(chatId, "unread " + std::to_string(i));
        }
        awaitTask(EntityManager::defaultManager().fetchAll());
    }

    ChatController *openChat() {
        NotifierManager::defaultManager().showTab(0, int(chatId));
        EXPECT_TRUE(waitFor([this] { return find("chatView"); }));
        EXPECT_TRUE(waitFor([this] { return !find("pageStack")->property("busy").toBool(); }));
        QQuickItem *page = find("chatView");
        return page ? page->property("controller").value<ChatController *>() : nullptr;
    }

    // The text of the message whose row shows the divider, or "" when no shown row has it.
    QString messageBelowDivider() const {
        QQuickItem *divider = find("newMessagesDivider");
        if (!divider || !divider->isVisible()) {
            return {};
        }
        QQuickItem *row = divider;
        while (row &&
               row->parentItem() != find("messageList")->property("contentItem").value<QQuickItem *>()) {
            row = row->parentItem();
        }
        return row ? row->property("text").toString() : QString();
    }

    // Whether the item lies fully inside the message list as drawn.
    bool insideList(QQuickItem *item) const {
        QQuickItem *list = find("messageList");
        const QRectF placed = item->mapRectToItem(list, QRectF(0, 0, item->width(), item->height()));
        return item->isVisible() && placed.top() >= -0.5 && placed.bottom() <= list->height() + 0.5;
    }

    int shownCount() const {
        QQuickItem *count = find("jumpToNewestCount");
        return count && count->isVisible() ? count->property("text").toInt() : 0;
    }

    std::unique_ptr<ServicePeer> writer;
    qint64 chatId = 0;
};

// More unread messages than a page: the divider stands above the first of them, which is in view,
// and the button below counts every unread message.
TEST_F(NewMessagesWindowTest, aChatOpensAtTheDividerAboveTheFirstUnreadMessage) {
    postWhileAway(5, 30);
    ASSERT_EQ(ChatManager::defaultManager().getById(chatId)->unreadNotificationsCount(), 30);
    openChat();

    ASSERT_TRUE(waitFor([this] { return messageBelowDivider() == QStringLiteral("unread 1"); }))
        << "divider above: " << messageBelowDivider().toStdString();
    ASSERT_TRUE(waitFor([this] { return insideList(find("newMessagesDivider")); }));
    QQuickItem *list = find("messageList");
    EXPECT_FALSE(list->property("followsNewest").toBool());
    ASSERT_TRUE(waitFor([this] { return find("jumpToNewest") && find("jumpToNewest")->isVisible(); }));
    EXPECT_EQ(shownCount(), 30);
    // Reading clears the chat's count; the divider stays where reading began.
    ASSERT_TRUE(waitFor(
        [this] { return ChatManager::defaultManager().getById(chatId)->unreadNotificationsCount() == 0; }));
    EXPECT_EQ(messageBelowDivider(), QStringLiteral("unread 1"));
}

// Fewer unread messages than fill the view: the newest message stays at the bottom, no button.
TEST_F(NewMessagesWindowTest, aFewUnreadMessagesShowTheDividerWithTheNewestAtTheBottom) {
    postWhileAway(5, 2);
    ChatController *controller = openChat();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitFor([this] { return messageBelowDivider() == QStringLiteral("unread 1"); }));
    QQuickItem *list = find("messageList");
    EXPECT_TRUE(list->property("followsNewest").toBool());
    EXPECT_FALSE(find("jumpToNewest")->isVisible());
}

// Scrolled up, messages that arrive are counted on the button; a click shows the newest message and
// the button goes.
TEST_F(NewMessagesWindowTest, theJumpButtonCountsArrivalsAndGoesToTheNewest) {
    postWhileAway(40, 0);
    ChatController *controller = openChat();
    ASSERT_TRUE(controller);
    ASSERT_TRUE(waitFor([&] { return controller->messages()->count() > 15; }));
    EXPECT_EQ(find("newMessagesDivider"), nullptr) << "a divider although nothing was unread";
    QQuickItem *list = find("messageList");
    ASSERT_TRUE(waitFor([&] { return list->property("followsNewest").toBool(); }));
    EXPECT_FALSE(find("jumpToNewest")->isVisible());

    QMetaObject::invokeMethod(list, "positionViewAtEnd"); // the top of the bottom-up list
    ASSERT_TRUE(waitFor([this] { return find("jumpToNewest")->isVisible(); }));
    EXPECT_EQ(shownCount(), 0);

    writer->postMessage(chatId, "while away 1");
    writer->postMessage(chatId, "while away 2");
    writer->postMessage(chatId, "while away 3");
    EXPECT_TRUE(waitFor([this] { return shownCount() == 3; })) << "count shown: " << shownCount();

    click(find("jumpToNewest"));
    ASSERT_TRUE(waitFor([&] { return list->property("followsNewest").toBool(); }));
    EXPECT_TRUE(waitFor([this] { return !find("jumpToNewest")->isVisible(); }));
    QQuickItem *newest = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, newest), Q_ARG(int, 0));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->property("text").toString(), QStringLiteral("while away 3"));
    EXPECT_TRUE(insideList(newest));
}

} // namespace
