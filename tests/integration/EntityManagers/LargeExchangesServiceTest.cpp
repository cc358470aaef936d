/*
 * Sends a photo of about 200 KB with a 30,000-character text, then collects 1,500 notifications in
 * one go, and checks that nothing is lost between the service and the client's stores. In both
 * tests the client signs in with demo login 0 while a peer made from demo login 1 acts as the
 * other side. Sending and fetching are separate steps: each check of a store comes after an
 * awaited fetch has succeeded.
 */
#include "ChatStoresServiceFixture.h"
#include "EntityManagers/NotificationManager.h"
#include "ServicePeer.h"
#include "TestImages.h"

namespace {

// What a user sends and receives in bulk, through the client's stores and the real service.
class LargeExchangesServiceTest : public ChatStoresServiceTest {
protected:
    std::vector<std::string> serviceArguments() const override { return {"--seed", "demo", "--test-hooks"}; }
};

TEST_F(LargeExchangesServiceTest, APhotoAndALongTextAreSentWhole) {
    const auto &other = service->demoLogins().at(1);
    ServicePeer peer(*service, other.username, other.password);
    ASSERT_TRUE(signIn(0));
    const qint64 chatId = peer.directChatWith(UserManager::defaultManager().ownUserId());

    const QByteArray photo = noisyPng(200 * 1024);
    ASSERT_GE(photo.size(), 190 * 1024);
    // The four characters take 1, 2, 3 and 4 bytes in UTF-8, so the text is 75,000 bytes long, and
    // 37,500 QString units because the last one is a surrogate pair. A limit or a cut that counts
    // the wrong unit would show.
    const QString text = QStringLiteral("aé€👋").repeated(7500); // 30,000 characters
    MessageManager &messages = MessageManager::defaultManager();
    const Response sent = awaitTask(messages.postMessage(
        chatId, text, QStringList{QStringLiteral("photo.png")}, QList<QByteArray>{photo}));
    ASSERT_TRUE(sent.success()) << sent.errorCode();

    ASSERT_TRUE(awaitTask(messages.fetchMessages(chatId)).success());
    const QList<MessagePtr> &page = messages.getAllMessagesOrdered(chatId);
    ASSERT_FALSE(page.isEmpty());
    const MessagePtr newest = page.first();
    EXPECT_EQ(newest->text(), text);
    ASSERT_EQ(newest->attachments().size(), 1);
    EXPECT_EQ(newest->attachments().first().filename(), QStringLiteral("photo.png"));
    EXPECT_TRUE(newest->attachments().first().imageURL());
}

TEST_F(LargeExchangesServiceTest, AnIncrementBringsEveryChangeMadeWhileOffline) {
    const auto &other = service->demoLogins().at(1);
    ServicePeer peer(*service, other.username, other.password);
    const qint64 own = signIn(0);
    ASSERT_TRUE(own);
    NotificationManager &notifications = NotificationManager::defaultManager();
    ASSERT_TRUE(awaitTask(notifications.fetchNotifications()).success());
    // The user may already have notifications, so the final count is compared with this one.
    const int before = notifications.getItemCount();

    // While the client is away, 1,500 posts arrive for its user.
    ServiceClient control(*service);
    const auto posted = control.hook("notify", {{"userID", std::to_string(own)},
                                                {"creatorID", std::to_string(peer.userId())},
                                                {"subject", "While you were away"},
                                                {"count", "1500"}});
    ASSERT_EQ(posted.code(), 0) << posted.body;

    // Receives the items this fetch adds, apart from those the manager already held.
    const auto fresh = std::make_shared<NotificationItems>();
    ASSERT_TRUE(awaitTask(notifications.fetchNotifications(true, fresh)).success());
    EXPECT_EQ(fresh->size(), 1500);
    EXPECT_EQ(notifications.getItemCount(), before + 1500);
}

} // namespace
