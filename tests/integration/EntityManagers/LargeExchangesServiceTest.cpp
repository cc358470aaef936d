/*
 * Moves large amounts of data between the client's stores and the service and checks that nothing
 * is lost and memory stays bounded. The first demo user is signed in through the stores, while the
 * second acts as a ServicePeer beside them, so the client has to fetch what the peer's side
 * produced. Bulk content comes from single hook calls with a count, made by a separate control
 * client. Where growth is measured, the baseline is taken before the fetch under test.
 */
#include "ChatStoresServiceFixture.h"
#include "EntityManagers/NotificationManager.h"
#include "ProcessStats.h"
#include "ServicePeer.h"
#include "TestImages.h"

#include <unistd.h>

namespace {

// What a user sends and receives in bulk, through the client's stores and the real service.
class LargeExchangesServiceTest : public ChatStoresServiceTest {
protected:
    // The hook calls below need the service started with its test hooks. The base SetUp() calls
    // this override, which works because the object is fully constructed by then.
    std::vector<std::string> serviceArguments() const override { return {"--seed", "demo", "--test-hooks"}; }
};

TEST_F(LargeExchangesServiceTest, APhotoAndALongTextAreSentWhole) {
    const auto &other = service->demoLogins().at(1);
    ServicePeer peer(*service, other.username, other.password);
    ASSERT_TRUE(signIn(0));
    // The peer supplies the chat id, so the client can post without fetching its chats first.
    const qint64 chatId = peer.directChatWith(UserManager::defaultManager().ownUserId());

    // The helper's result need not match the requested size exactly, so the assertion makes sure
    // the picture is really large.
    const QByteArray photo = noisyPng(200 * 1024);
    ASSERT_GE(photo.size(), 190 * 1024);
    // The four characters take 1, 2, 3 and 4 bytes in UTF-8, so 7,500 repeats are 75,000 bytes on
    // the wire. In a QString the emoji takes two units, which makes 37,500; a limit or cut counted
    // in the wrong unit would show up here.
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
    // The attachment must have been recognised as a picture, not just stored as a file.
    EXPECT_TRUE(newest->attachments().first().imageURL());
}

TEST_F(LargeExchangesServiceTest, AnIncrementBringsEveryChangeMadeWhileOffline) {
    const auto &other = service->demoLogins().at(1);
    ServicePeer peer(*service, other.username, other.password);
    const qint64 own = signIn(0);
    ASSERT_TRUE(own);
    NotificationManager &notifications = NotificationManager::defaultManager();
    // This first fetch gives the later increment its starting point and the count to compare with.
    ASSERT_TRUE(awaitTask(notifications.fetchNotifications()).success());
    const int before = notifications.getItemCount();

    // While the client is away, 1,500 posts arrive for its user.
    ServiceClient control(*service);
    const auto posted = control.hook("notify", {{"userID", std::to_string(own)},
                                                {"creatorID", std::to_string(peer.userId())},
                                                {"subject", "While you were away"},
                                                {"count", "1500"}});
    ASSERT_EQ(posted.code(), 0) << posted.body;

    const auto fresh = std::make_shared<NotificationItems>();
    ASSERT_TRUE(awaitTask(notifications.fetchNotifications(true, fresh)).success());
    // The exact number catches both a notification lost between answers and one delivered twice.
    EXPECT_EQ(fresh->size(), 1500);
    EXPECT_EQ(notifications.getItemCount(), before + 1500);
}

// 400 messages of 50,000 characters written while the client was away: more than one answer of
// the service holds. The client continues where each capped answer stopped and gets every one.
TEST_F(LargeExchangesServiceTest, AnIncrementLargerThanOneAnswerArrivesWhole) {
    const auto &other = service->demoLogins().at(1);
    ServicePeer peer(*service, other.username, other.password);
    const qint64 own = signIn(0);
    ASSERT_TRUE(own);
    const qint64 chatId = peer.directChatWith(own);
    MessageManager &messages = MessageManager::defaultManager();
    ASSERT_TRUE(awaitTask(messages.fetchMessages(chatId)).success());
    const qsizetype before = messages.getAllMessagesOrdered(chatId).size();

    ServiceClient control(*service);
    // 400 times 50,000 ASCII characters make 20,000,000 bytes of text.
    const auto posted = control.hook("messages", {{"conversationID", std::to_string(chatId)},
                                                  {"senderID", std::to_string(peer.userId())},
                                                  {"count", "400"},
                                                  {"text", std::string(50'000, 'w')}});
    // Cuts the body so that a failure does not flood the test output.
    ASSERT_EQ(posted.code(), 0) << posted.body.substr(0, 300);

    // Id 0 and timestamp 0 lie before every message, so the whole history of the chat counts as
    // newer. It may include messages older than the first page, which is why the size below is
    // only a lower bound.
    ASSERT_TRUE(awaitTask(messages.fetchMessages(chatId, 0, QStringLiteral("0"))).success());
    const QList<MessagePtr> all = messages.getAllMessagesOrdered(chatId);
    EXPECT_GE(all.size(), before + 400);
    // The hook reports the id of the last message it wrote, and the ids run without gaps. If it is
    // 1000, the loop checks 601 to 1000, which is 400 messages.
    const qint64 last = posted.json["messageID"].get<int64_t>();
    for (qint64 id = last - 399; id <= last; ++id) {
        ASSERT_TRUE(messages.getMessage(chatId, id)) << "message " << id << " was skipped";
    }
}

// Another member gives one message 20,000 reactions. Reading the chat, its page and then its
// increment with every one of those replies, shows the counts while the client's memory stays
// near what it was.
TEST_F(LargeExchangesServiceTest, ThousandsOfRepliesToOneMessageCostLittleMemory) {
    const auto &other = service->demoLogins().at(1);
    ServicePeer peer(*service, other.username, other.password);
    const qint64 own = signIn(0);
    ASSERT_TRUE(own);
    const qint64 chatId = peer.directChatWith(own);
    const qint64 parent = peer.postMessage(chatId, "react to this");
    ServiceClient control(*service);
    for (const auto &[emoji, count] : {std::pair{"👍", 15000}, std::pair{"🎉", 5000}}) {
        const auto replied = control.hook("messages", {{"conversationID", std::to_string(chatId)},
                                                       {"senderID", std::to_string(peer.userId())},
                                                       {"count", std::to_string(count)},
                                                       {"text", emoji},
                                                       {"replyToID", std::to_string(parent)}});
        ASSERT_EQ(replied.code(), 0) << replied.body.substr(0, 300);
    }
    MessageManager &messages = MessageManager::defaultManager();
    // Taken after the replies were created and before the first fetch, so the cost of setting up
    // the peer and the control client is not counted as growth.
    const size_t residentBefore = ProcessStats::residentBytes(getpid());

    ASSERT_TRUE(awaitTask(messages.fetchMessages(chatId)).success());
    using Counts = QList<std::pair<QString, qint64>>;
    // Comparing lists also fixes the order: the emoji with 15,000 reactions comes first.
    const Counts expected = {{QStringLiteral("👍"), 15000}, {QStringLiteral("🎉"), 5000}};
    EXPECT_EQ(messages.reactionCounts(parent), expected);
    ASSERT_TRUE(awaitTask(messages.fetchMessages(chatId, 0, QStringLiteral("0"))).success());
    // The page already brought these counts and the increment now brings the replies behind them.
    // Adding the two would give 30,000 and 10,000, so the totals must stay as they were.
    EXPECT_EQ(messages.reactionCounts(parent), expected);
    // Only a limited number of reactions is held as messages, so the totals above cannot come from
    // counting the held ones.
    EXPECT_LE(messages.getReactions(parent).size(), MessageManager::maxHeldReactions);

    // Converted to double before subtracting: if memory shrank, the result is a small negative
    // number, where unsigned sizes would wrap to a huge one.
    const double grown = ProcessStats::mebibytes(ProcessStats::residentBytes(getpid())) -
                         ProcessStats::mebibytes(residentBefore);
    std::cout << "reading 20,000 replies grew the client by " << grown << " MiB\n";
    // Each reply held as a message would take about 2 KB: 20,000 of them 40 MB, besides the answers.
    EXPECT_LT(grown, 30.0);
}

} // namespace
