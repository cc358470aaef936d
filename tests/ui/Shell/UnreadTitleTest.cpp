/*
 * Runs the real window, signed in as the first demo login, against a service on which a second
 * login acts as the chat partner. That peer posts messages from outside, and the tests wait until
 * the window title shows the changed number of unread chats. The number counts chats, not
 * messages, so a chat has to be read before a new message in it can raise the title.
 */
#include "MainWindowFixture.h"

#include "AwaitTask.h"
#include "ServicePeer.h"
#include "UnreadTitle.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/UserManager.h"

#include <QSignalSpy>
#include <QTest>
#include <QWindow>

namespace {

class UnreadTitleTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
        const auto &other = service->demoLogins().at(1);
        peer = std::make_unique<ServicePeer>(*service, other.username, other.password);
        // Needs the sign-in above: the direct chat is looked up by the id of the user now signed
        // in.
        chatId = peer->directChatWith(UserManager::defaultManager().ownUserId());
        title = window()->findChild<UnreadTitle *>();
        ASSERT_TRUE(title);
    }

    static QString titleFor(int unreadChats) {
        return unreadChats > 0 ? QStringLiteral("(%1) tavuna").arg(unreadChats) : QStringLiteral("tavuna");
    }
    // Waits for the title to show one more unread chat than `before`.
    void waitForOneMore(int before) {
        EXPECT_TRUE(waitFor([&] { return window()->title() == titleFor(before + 1); }, 30000))
            << window()->title().toStdString();
    }

    std::unique_ptr<ServicePeer> peer;
    qint64 chatId = 0;
    UnreadTitle *title = nullptr;
};

TEST_F(UnreadTitleTest, theTitleCountsTheUnreadChatsAndIsTheNameAloneWhenAllAreRead) {
    const int unread = ChatManager::defaultManager().unreadChatsCount();
    // With no unread chat the title would be the bare name, and the numbered form would go
    // untested.
    ASSERT_GT(unread, 0) << "the demo team has unread chats";
    EXPECT_EQ(window()->title(), titleFor(unread));

    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
        if (chat->unreadNotificationsCount() > 0)
            awaitTask(ChatManager::defaultManager().marksAsRead(chat->id()));
    }
    EXPECT_TRUE(waitFor([this] { return window()->title() == QStringLiteral("tavuna"); }))
        << window()->title().toStdString();

    peer->postMessage(chatId, "Lunch at noon?");
    waitForOneMore(0);
    EXPECT_EQ(title->count(), 1);
}

TEST_F(UnreadTitleTest, aMessageAsksForAttentionOnlyWhileAnotherWindowIsActive) {
    // In a chat that is already unread, another message would leave the count as it is and
    // waitForOneMore would time out.
    awaitTask(ChatManager::defaultManager().marksAsRead(chatId));
    awaitTask(EntityManager::defaultManager().fetchAll());
    QSignalSpy attention(title, &UnreadTitle::attentionRequested);

    // While the window is the active one, the message is seen where it arrives.
    window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window()));
    int before = ChatManager::defaultManager().unreadChatsCount();
    peer->postMessage(chatId, "Are you there?");
    waitForOneMore(before);
    // Checked after the title has changed, so the message is known to have arrived.
    EXPECT_EQ(attention.count(), 0);

    // Another window is active: the next message asks for attention, once.
    QWindow other;
    other.resize(200, 200);
    other.show();
    other.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(window()->isActive());
    // Read again, so that the count goes from before + 1 back to before and the second message can
    // raise it once more.
    awaitTask(ChatManager::defaultManager().marksAsRead(chatId));
    ASSERT_TRUE(waitFor([&] { return ChatManager::defaultManager().unreadChatsCount() == before; }));
    ASSERT_EQ(attention.count(), 0) << "reading asks for no attention";
    peer->postMessage(chatId, "Hello?");
    waitForOneMore(before);
    EXPECT_EQ(attention.count(), 1);
}

} // namespace
