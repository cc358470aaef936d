/*
 * Runs ChatManager against a test HTTPS server and checks, call by call, the request that went
 * out, the chats left in the store and the notifier events published. A typical test fills the
 * store, sets the server's answer, creates a PublishedEvents recorder and then awaits one task.
 * The recorder comes after the seeding, so that events from the seeding are not among those
 * compared. Parameterized tables cover the rule for new chats, the parameters of a group update
 * and the requests for member changes. The last two tests queue several answers to follow an
 * increment that arrives in parts.
 */
#include "ChatStoresFixture.h"

#include "EntityManagers/ChatManager.h"

namespace {

using Events = std::vector<NotifierEvent>;

class ChatManagerTest : public ChatStoresTest {
protected:
    // Bound to the default manager, so what a helper or an earlier call stores is what the next
    // call in the test works on.
    ChatManager &chats = ChatManager::defaultManager();

    // The four chats of the recorded answer, stored without a request.
    void storeFixtureChats() {
        const QJsonArray list = loadEntityFixture(QStringLiteral("conversations.json"))
                                    .value(QStringLiteral("conversations"))
                                    .toArray();
        for (const QJsonValue &chat : list) {
            // ASSERT_TRUE leaves only this helper when it fails, not the calling test, which then
            // goes on with fewer chats stored.
            ASSERT_TRUE(chats.parseChat(chat.toObject()));
        }
        // Counts the unread chats once all four are stored; later tests start from the resulting
        // count of 2.
        chats.updateUnreadChats();
    }

    // Besides returning the user, this puts it into the default UserManager: MemberChanges calls
    // it for that effect alone and looks the users up by id afterwards.
    UserPtr user(qint64 id, const char *name) {
        return UserManager::defaultManager().parseUser(QJsonObject{
            {QStringLiteral("id"), id}, {QStringLiteral("displayName"), QString::fromUtf8(name)}});
    }
};

QJsonObject chatJson(qint64 id, qint64 unread, std::optional<qint64> lastMessageId) {
    QJsonObject chat{{QStringLiteral("id"), id},
                     {QStringLiteral("type"), 1},
                     {QStringLiteral("name"), "G"},
                     {QStringLiteral("unreadNotificationsCount"), unread}};
    // Without an id the lastMessage key is left out altogether rather than sent as null, which
    // stands for a chat that has no message yet.
    if (lastMessageId) {
        chat.insert(QStringLiteral("lastMessage"),
                    QJsonObject{{QStringLiteral("id"), *lastMessageId}, {QStringLiteral("text"), "hi"}});
    }
    return chat;
}

// Chat 12 as the service reports it after a change: a new name and only the members 1 and 2, where
// the stored fixture chat has seven. These differences let the tests tell that the stored record
// was replaced by the answer and not edited locally.
const std::string chat12Answer = answerWith(
    R"("conversation":{"id":12,"type":1,"name":"Renamed","notificationStatus":2,)"
    R"("members":[{"user":{"id":1,"displayName":"Alice Adler"}},{"user":{"id":2,"displayName":"Bruno Berg"}}]})");

TEST_F(ChatManagerTest, FirstFetchAsksForTheNewestPageAndStoresTheChats) {
    server->setAnswer(fixtureText(QStringLiteral("conversations.json")));
    PublishedEvents events({NotifierEvent::chatsUpdated, NotifierEvent::badgesShouldUpdate});

    const Response response = awaitTask(chats.fetchChats());

    EXPECT_TRUE(response.success());
    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.path, "/v3/users/1/conversations");
    EXPECT_EQ(
        sentParams(sent),
        (SentParams{{"typeIn", "1,2"}, {"useChatSortDate", "1"}, {"limit", "20"}, {"markupMode", "none"}}));
    EXPECT_EQ(chats.getItemCount(), 4);
    EXPECT_EQ(chats.lastFetched(), QStringLiteral("1765800100"));
    EXPECT_EQ(chats.unreadChatsCount(), 2); // 11 with 2 unread, 13 with 120; 12 has silent ones only
    QList<qint64> order;
    for (const ChatPtr &chat : chats.updateOrderedEntities()) {
        order.append(chat->id());
    }
    EXPECT_EQ(order, (QList<qint64>{11, 12, 13, 14}));
    // published() is compared as an ordered list, so the badge event has to come before the chat
    // event and each may occur only once.
    EXPECT_EQ(events.published(), (Events{NotifierEvent::badgesShouldUpdate, NotifierEvent::chatsUpdated}));
}

TEST_F(ChatManagerTest, OlderPageAsksBeforeTheGivenChat) {
    server->setAnswer(answerWith(R"("conversations":[])"));
    // In order: no increment, no list for new items, then the id and time of the chat to page back
    // from. They go out as olderThanID=13 and olderThanTimestamp=1765700000, with the page limit
    // still at 20.
    awaitTask(chats.fetchChats(false, {}, 13, QStringLiteral("1765700000")));
    EXPECT_EQ(sentParams(onlyReceived()), (SentParams{{"typeIn", "1,2"},
                                                      {"useChatSortDate", "1"},
                                                      {"olderThanTimestamp", "1765700000"},
                                                      {"olderThanID", "13"},
                                                      {"limit", "20"},
                                                      {"markupMode", "none"}}));
}

TEST_F(ChatManagerTest, UpdatesOnlyAsksForChangesSinceTheLastFetchOnceThereIsOne) {
    server->setAnswer(fixtureText(QStringLiteral("conversations.json")));
    awaitTask(chats.fetchChats(true)); // no last-fetch time yet: the first page
    awaitTask(chats.fetchChats(true));

    const auto received = server->received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(
        sentParams(received[0]),
        (SentParams{{"typeIn", "1,2"}, {"useChatSortDate", "1"}, {"limit", "20"}, {"markupMode", "none"}}));
    // The time stored from the first answer, 1765800100, comes back as newerThanTimestamp. An
    // increment carries no limit and asks for includeNotificationChange as well.
    EXPECT_EQ(sentParams(received[1]), (SentParams{{"typeIn", "1,2"},
                                                   {"useChatSortDate", "1"},
                                                   {"includeNotificationChange", "1"},
                                                   {"newerThanTimestamp", "1765800100"},
                                                   {"markupMode", "none"}}));
}

TEST_F(ChatManagerTest, IncrementalFetchHandsOnlyChatsWithNewMessagesToTheNewItems) {
    chats.parseChat(chatJson(11, 0, 901));
    chats.parseChat(chatJson(12, 1, 950));
    // Without a last-fetch time the call would ask for the first page instead of an increment.
    chats.setLastFetched(QStringLiteral("1765800000"));
    server->setAnswer(
        answerWith(R"("conversations":[)"
                   R"({"id":11,"type":1,"unreadNotificationsCount":2,"lastMessage":{"id":903}},)"
                   R"({"id":12,"type":1,"unreadNotificationsCount":2,"lastMessage":{"id":950}},)"
                   R"({"id":15,"type":1,"unreadNotificationsCount":1}])"));
    auto items = std::make_shared<NotificationItems>();

    awaitTask(chats.fetchChats(true, items));

    QList<qint64> newIds;
    for (const auto &item : *items) {
        newIds.append(item->id());
    }
    // Chat 11 is new because its last message went from 901 to 903, and chat 15 because it was not
    // stored and has something unread. Chat 12 only had its unread count raised from 1 to 2 while
    // message 950 stayed the last, so it is left out.
    EXPECT_EQ(newIds, (QList<qint64>{11, 15}));
    // The conversations text above names no time, so this value has to come from what answerWith
    // wraps around it.
    EXPECT_EQ(chats.lastFetched(), QStringLiteral("1765800300"));
    // 11, 12 and 15 all have unread notifications; being left out of the new items does not take
    // chat 12 out of this count.
    EXPECT_EQ(chats.unreadChatsCount(), 3);
}

// One row of the rule for new chats: what is stored beforehand, the chat that then arrives, and
// whether it should be handed to the new items. In the table, std::nullopt for stored means an
// unknown chat, while std::optional<qint64>() means a known chat without a last message.
struct NewItemCase {
    const char *name;
    std::optional<std::optional<qint64>> stored; // absent: not in the store; inner: its last message id
    qint64 id;
    qint64 unread;
    std::optional<qint64> lastMessageId;
    bool isNewItem;
};

// GoogleTest finds this function through argument-dependent lookup, so it has to stay in the
// namespace of NewItemCase. Otherwise a failure would print the parameter as raw bytes.
void PrintTo(const NewItemCase &c, std::ostream *os) {
    *os << c.name;
}

class ChatNewItemRule : public ChatManagerTest, public ::testing::WithParamInterface<NewItemCase> {};

TEST_P(ChatNewItemRule, DecidesWhetherAParsedChatIsNewToTheUser) {
    const NewItemCase &c = GetParam();
    if (c.stored) {
        // Seeded without an item list, so only the second parse can add to the one checked below.
        ASSERT_TRUE(chats.parseChat(chatJson(c.id, 0, *c.stored)));
    }
    auto items = std::make_shared<NotificationItems>();
    const ChatPtr parsed = chats.parseChat(chatJson(c.id, c.unread, c.lastMessageId), items);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(chats.getById(c.id), parsed); // stored in any case, replacing the old record
    // Must be an ASSERT: calling front() on an empty list would be undefined behaviour.
    ASSERT_EQ(items->size(), c.isNewItem ? 1 : 0);
    if (c.isNewItem) {
        EXPECT_EQ(items->front(), parsed);
    }
}

// The rows add up to one rule: the chat needs a nonzero id and something unread, and it must
// either be unknown or carry a higher last message id than the stored one. From 901, only 903
// counts as new; 901, 899 and a missing last message do not. A known chat without a last message
// counts as lower than any id, so receiving message 5 makes it new. An unknown chat needs no last
// message at all.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatNewItemRule,
    ::testing::Values(NewItemCase{"UnknownWithUnread", std::nullopt, 15, 1, std::nullopt, true},
                      NewItemCase{"UnknownWithoutUnread", std::nullopt, 15, 0, 960, false},
                      NewItemCase{"UnknownWithoutId", std::nullopt, 0, 3, 960, false},
                      NewItemCase{"KnownLastMessageGrew", std::optional<qint64>(901), 11, 2, 903, true},
                      NewItemCase{"KnownLastMessageSame", std::optional<qint64>(901), 11, 2, 901, false},
                      NewItemCase{"KnownLastMessageOlder", std::optional<qint64>(901), 11, 2, 899, false},
                      NewItemCase{"KnownWithoutLastMessageGetsOne", std::optional<qint64>(), 11, 1, 5, true},
                      NewItemCase{"KnownNewHasNoLastMessage", std::optional<qint64>(901), 11, 2, std::nullopt,
                                  false},
                      NewItemCase{"KnownWithoutUnread", std::optional<qint64>(901), 11, 0, 903, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ChatManagerTest, UnreadableChatsAreSkippedAndTheOthersStored) {
    server->setAnswer(fixtureText(QStringLiteral("conversations_malformed.json")));
    const Response response = awaitTask(chats.fetchChats());
    // A chat that cannot be read does not turn the fetch into a failure; it is missing from the
    // store, and the response still reports success.
    EXPECT_TRUE(response.success());
    ASSERT_EQ(chats.getItemCount(), 1);
    EXPECT_TRUE(chats.getById(21));
}

TEST_F(ChatManagerTest, AFailedFetchChangesNothing) {
    storeFixtureChats();
    chats.setLastFetched(QStringLiteral("1765800000"));
    server->setAnswer(R"({"status":{"code":1012}})");
    PublishedEvents events({NotifierEvent::chatsUpdated});

    const Response response = awaitTask(chats.fetchChats(true));

    EXPECT_EQ(response.errorCode(), 1012);
    EXPECT_EQ(chats.getItemCount(), 4);
    // Moving the time forward after a failure would make the next increment skip whatever changed
    // since 1765800000.
    EXPECT_EQ(chats.lastFetched(), QStringLiteral("1765800000"));
    EXPECT_TRUE(events.published().empty());
}

// Calls that yield a Response report 9999 and those that yield a chat give nullptr. The server
// receives nothing, so 9999 is set on the client side and is not a service code.
TEST_F(ChatManagerTest, WithoutOwnUserNothingIsSent) {
    storeFixtureChats();
    UserManager::defaultManager().clearOwnUser();
    const UserPtr bruno = UserManager::defaultManager().getById(2);
    // With a null user the calls below could fail for that reason instead of the missing own user,
    // and the test would prove nothing.
    ASSERT_TRUE(bruno);

    EXPECT_EQ(awaitTask(chats.fetchChats()).errorCode(), 9999);
    EXPECT_EQ(awaitTask(chats.marksAsRead(11)).errorCode(), 9999);
    EXPECT_EQ(awaitTask(chats.createChat(bruno)), nullptr);
    EXPECT_EQ(awaitTask(chats.createGroupChat(QStringLiteral("G"), {bruno}, {}, {})), nullptr);
    EXPECT_EQ(awaitTask(chats.findExistingChat(bruno)), nullptr);
    EXPECT_EQ(awaitTask(chats.updateGroupChat(chats.getById(12), {}, QStringLiteral("N"), {})), nullptr);
    EXPECT_EQ(awaitTask(chats.deleteGroup(12)).errorCode(), 9999);
    EXPECT_EQ(awaitTask(chats.leaveGroup(12)).errorCode(), 9999);
    EXPECT_EQ(awaitTask(chats.removeUsers(12, {2})).errorCode(), 9999);
    EXPECT_EQ(awaitTask(chats.addUsers(12, {8})).errorCode(), 9999);
    EXPECT_EQ(awaitTask(chats.updateUsers(12, {bruno})).errorCode(), 9999);
    EXPECT_EQ(awaitTask(chats.toggleMuteStatus(12, true)).errorCode(), 9999);
    EXPECT_TRUE(server->received().empty());
    EXPECT_EQ(chats.getItemCount(), 4);
}

TEST_F(ChatManagerTest, MarkingAsReadClearsTheCountersWithoutAnnouncingTheChats) {
    storeFixtureChats();
    ASSERT_EQ(chats.unreadChatsCount(), 2);
    server->setAnswer(R"({"status":{"code":0}})");
    PublishedEvents events({NotifierEvent::chatsUpdated, NotifierEvent::badgesShouldUpdate});

    const Response response = awaitTask(chats.marksAsRead(13));

    EXPECT_TRUE(response.success());
    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/v3/notifications");
    // Compares the raw body: every pair is followed by an ampersand, the last one included.
    EXPECT_EQ(sent.body, "conversationID=13&markupMode=none&");
    EXPECT_EQ(chats.getById(13)->unreadNotificationsCount(), 0);
    EXPECT_EQ(chats.getById(13)->silentNotificationsCount(), 0);
    EXPECT_EQ(chats.unreadChatsCount(), 1);
    // The recorder listens for chatsUpdated too, so a list with just the badge event proves that
    // the chats were not announced.
    EXPECT_EQ(events.published(), (Events{NotifierEvent::badgesShouldUpdate}));
}

// The counters may be cleared only after the service has confirmed; after code 1012 chat 13 still
// has its 120 unread and still counts as an unread chat.
TEST_F(ChatManagerTest, MarkingAsReadThatFailsKeepsTheCounters) {
    storeFixtureChats();
    server->setAnswer(R"({"status":{"code":1012}})");
    EXPECT_EQ(awaitTask(chats.marksAsRead(13)).errorCode(), 1012);
    EXPECT_EQ(chats.getById(13)->unreadNotificationsCount(), 120);
    EXPECT_EQ(chats.unreadChatsCount(), 2);
}

TEST_F(ChatManagerTest, CreatingADirectChatStoresAndAnnouncesIt) {
    const UserPtr bruno = user(2, "Bruno Berg");
    server->setAnswer(answerWith(R"("conversation":{"id":31,"type":2,"members":[)"
                                 R"({"user":{"id":1,"displayName":"Alice Adler"}},)"
                                 R"({"user":{"id":2,"displayName":"Bruno Berg"}}]})"));
    PublishedEvents events({NotifierEvent::chatsUpdated});

    const ChatPtr chat = awaitTask(chats.createChat(bruno));

    ASSERT_TRUE(chat);
    // The answer gives this chat no name. It is taken from the other member, Bruno, and not from
    // Alice, whose id 1 is the own user's.
    EXPECT_EQ(chat->name(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(chats.getById(31), chat);
    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/v3/conversations");
    EXPECT_EQ(sent.body, "type=2&userIDs[0]=2&markupMode=none&");
    EXPECT_EQ(events.count(NotifierEvent::chatsUpdated), 1);
}

TEST_F(ChatManagerTest, CreatingAGroupSendsItsUsersThenTheOwnUserAndLeavesTheListAlone) {
    const QList<UserPtr> users{user(2, "Bruno Berg"), user(3, "Clara Christ")};
    server->setAnswer(answerWith(R"("conversation":{"id":32,"type":1,"name":"Team"})"));

    // The picture data comes before its file name in the argument list; both are strings, so
    // swapping them would still compile.
    const ChatPtr chat = awaitTask(chats.createGroupChat(
        QStringLiteral("Team"), users, QStringLiteral("aGVsbG8="), QStringLiteral("t.png")));

    ASSERT_TRUE(chat);
    EXPECT_EQ(chats.getById(32), chat);
    // The own user, id 1, goes out as userIDs[2] but must not be appended to the caller's list.
    EXPECT_EQ(users.size(), 2);
    EXPECT_EQ(sentParams(onlyReceived()), (SentParams{{"type", "1"},
                                                      {"userIDs[0]", "2"},
                                                      {"userIDs[1]", "3"},
                                                      {"userIDs[2]", "1"},
                                                      {"name", "Team"},
                                                      {"imageFilename", "t.png"},
                                                      {"imageData", "aGVsbG8="},
                                                      {"markupMode", "none"}}));
}

TEST_F(ChatManagerTest, AGroupPictureIsSentOnlyWithBothNameAndData) {
    server->setAnswer(answerWith(R"("conversation":{"id":32,"type":1,"name":"Team"})"));
    // Picture data is given but no file name, so neither imageData nor imageFilename may appear in
    // the request, while the group itself is still created.
    awaitTask(chats.createGroupChat(QStringLiteral("Team"), {user(2, "Bruno Berg")},
                                    QStringLiteral("aGVsbG8="), {}));
    EXPECT_EQ(sentParams(onlyReceived()), (SentParams{{"type", "1"},
                                                      {"userIDs[0]", "2"},
                                                      {"userIDs[1]", "1"},
                                                      {"name", "Team"},
                                                      {"markupMode", "none"}}));
}

// The status reports success but the conversation is a number instead of an object. The caller has
// to get nullptr, with nothing stored and nothing announced.
TEST_F(ChatManagerTest, AnAnswerWithoutAChatObjectCreatesNothing) {
    server->setAnswer(answerWith(R"("conversation":31)"));
    PublishedEvents events({NotifierEvent::chatsUpdated});
    EXPECT_EQ(awaitTask(chats.createChat(user(2, "Bruno Berg"))), nullptr);
    EXPECT_EQ(chats.getItemCount(), 0);
    EXPECT_TRUE(events.published().empty());
}

TEST_F(ChatManagerTest, FindingAnExistingChatDoesNotStoreIt) {
    server->setAnswer(answerWith(R"("conversation":{"id":11,"type":2})"));
    PublishedEvents events({NotifierEvent::chatsUpdated});

    const ChatPtr chat = awaitTask(chats.findExistingChat(user(2, "Bruno Berg")));

    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->id(), 11);
    // The caller gets a chat that the store does not know, so a later getById(11) finds nothing
    // until the chat is stored by another call.
    EXPECT_EQ(chats.getById(11), nullptr);
    EXPECT_TRUE(events.published().empty());
    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "GET");
    // On a GET the parameters travel in the URL, where the brackets of userIDs[0] are
    // percent-encoded; in a POST body they stay as they are.
    EXPECT_EQ(sent.target, "/v3/conversations/check?type=2&userIDs%5B0%5D=2&markupMode=none");
}

// A success without a conversation key is the service's way of saying that there is no such chat,
// so it ends in nullptr as well.
TEST_F(ChatManagerTest, FindingAChatTheServiceDoesNotHaveGivesNone) {
    server->setAnswer(R"({"status":{"code":0}})");
    EXPECT_EQ(awaitTask(chats.findExistingChat(user(2, "Bruno Berg"))), nullptr);
}

// One call of updateGroupChat with the exact parameters it should send. A null newName leaves the
// name parameter out, and an unset optional does the same for its picture parameter.
struct GroupUpdateCase {
    const char *name;
    QString newName;
    // Unlike in group creation, data that is set is sent even when the file name is not, as the
    // PictureRemoved row shows.
    std::optional<QString> imageData;
    std::optional<QString> imageFilename;
    SentParams expected;
};

void PrintTo(const GroupUpdateCase &c, std::ostream *os) {
    *os << c.name;
}

class GroupUpdateParams : public ChatManagerTest, public ::testing::WithParamInterface<GroupUpdateCase> {};

TEST_P(GroupUpdateParams, SendsOnlyWhatChanges) {
    const GroupUpdateCase &c = GetParam();
    storeFixtureChats();
    server->setAnswer(chat12Answer);
    PublishedEvents events({NotifierEvent::chatsUpdated});

    const ChatPtr chat =
        awaitTask(chats.updateGroupChat(chats.getById(12), c.imageData, c.newName, c.imageFilename));

    ASSERT_TRUE(chat);
    EXPECT_EQ(chats.getById(12), chat);
    // All rows get the same answer, and PictureWithoutName sends no name at all, so this name can
    // only come from the service's answer.
    EXPECT_EQ(chat->name(), QStringLiteral("Renamed"));
    EXPECT_EQ(events.count(NotifierEvent::chatsUpdated), 1);
    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/v3/conversations/12");
    EXPECT_EQ(sentParams(sent), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GroupUpdateParams,
    ::testing::Values(
        GroupUpdateCase{
            "NameOnly", QStringLiteral("Renamed"), {}, {}, {{"name", "Renamed"}, {"markupMode", "none"}}},
        GroupUpdateCase{"PictureRemoved",
                        QStringLiteral("Renamed"),
                        QStringLiteral(""),
                        {},
                        {{"name", "Renamed"}, {"imageData", ""}, {"markupMode", "none"}}},
        GroupUpdateCase{"PictureWithoutName",
                        QString(),
                        QStringLiteral("aGVsbG8="),
                        QStringLiteral("p.png"),
                        {{"imageFilename", "p.png"}, {"imageData", "aGVsbG8="}, {"markupMode", "none"}}}),
    [](const auto &info) { return std::string(info.param.name); });

// Removal waits for the service: code 0 drops chat 12 and announces the change, while code 1020 in
// the next test leaves it stored.
TEST_F(ChatManagerTest, DeletingAGroupRemovesIt) {
    storeFixtureChats();
    server->setAnswer(R"({"status":{"code":0}})");
    PublishedEvents events({NotifierEvent::chatsUpdated});

    EXPECT_TRUE(awaitTask(chats.deleteGroup(12)).success());

    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "DELETE");
    EXPECT_EQ(sent.target, "/v3/conversations/12?permanently=1&markupMode=none");
    EXPECT_EQ(chats.getById(12), nullptr);
    EXPECT_EQ(events.count(NotifierEvent::chatsUpdated), 1);
}

TEST_F(ChatManagerTest, DeletingAGroupThatFailsKeepsIt) {
    storeFixtureChats();
    server->setAnswer(R"({"status":{"code":1020}})");
    EXPECT_EQ(awaitTask(chats.deleteGroup(12)).errorCode(), 1020);
    EXPECT_TRUE(chats.getById(12));
}

TEST_F(ChatManagerTest, LeavingAGroupRemovesItOnceTheServiceConfirms) {
    storeFixtureChats();
    // The answer still describes chat 12 with member 1 in it. Storing it as other member changes
    // do would bring back the chat that was just left.
    server->setAnswer(chat12Answer);
    PublishedEvents events({NotifierEvent::chatsUpdated});

    EXPECT_TRUE(awaitTask(chats.leaveGroup(12)).success());

    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "DELETE");
    // Leaving is a removal of the own user, id 1, sent to the same users path that removeUsers and
    // addUsers work with.
    EXPECT_EQ(sent.target, "/v3/conversations/12/users?userIDs%5B0%5D=1&markupMode=none");
    EXPECT_EQ(chats.getById(12), nullptr);
    EXPECT_EQ(events.count(NotifierEvent::chatsUpdated), 1);
}

TEST_F(ChatManagerTest, RemovingSomeoneElseKeepsTheUpdatedChat) {
    storeFixtureChats();
    server->setAnswer(chat12Answer);
    EXPECT_TRUE(awaitTask(chats.removeUsers(12, {3, 4})).success());
    EXPECT_EQ(sentParams(onlyReceived()),
              (SentParams{{"userIDs[0]", "3"}, {"userIDs[1]", "4"}, {"markupMode", "none"}}));
    ASSERT_TRUE(chats.getById(12));
    // The list is the one from the answer. Taking 3 and 4 out of the stored seven locally would
    // have left 2, 1, 5, 6 and 7.
    EXPECT_EQ(chats.getById(12)->memberIds(), (QList<qint64>{1, 2}));
}

TEST_F(ChatManagerTest, AddingUsersStoresTheUpdatedChat) {
    storeFixtureChats();
    server->setAnswer(chat12Answer);
    PublishedEvents events({NotifierEvent::chatsUpdated});
    EXPECT_TRUE(awaitTask(chats.addUsers(12, {8, 9})).success());
    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.path, "/v3/conversations/12/users");
    EXPECT_EQ(sent.body, "userIDs[0]=8&userIDs[1]=9&markupMode=none&");
    // The new name shows that the chat in the answer replaced the stored one, although the call
    // itself only concerned members.
    EXPECT_EQ(chats.getById(12)->name(), QStringLiteral("Renamed"));
    EXPECT_EQ(events.count(NotifierEvent::chatsUpdated), 1);
}

// The complete member list a caller wants for chat 12, together with the requests that should
// follow from comparing it with the current members, and the code of the resulting response.
struct MemberChangeCase {
    const char *name;
    std::vector<qint64> wanted; // chat 12 has the members 2, 1, 3, 4, 5, 6, 7
    // Served to every request of the row, so an add and a removal in the same row get the same
    // result.
    std::string answer;
    std::vector<std::pair<std::string, SentParams>> expectedRequests; // method and parameters
    int expectedCode;
};

void PrintTo(const MemberChangeCase &c, std::ostream *os) {
    *os << c.name;
}

class MemberChanges : public ChatManagerTest, public ::testing::WithParamInterface<MemberChangeCase> {};

TEST_P(MemberChanges, AddFirstThenRemove) {
    const MemberChangeCase &c = GetParam();
    storeFixtureChats();
    // Users 8 and 9 are registered first because the loop below fetches each wanted user from the
    // store by id.
    user(8, "Hugo Hahn");
    user(9, "Ida Igel");
    QList<UserPtr> wanted;
    for (qint64 id : c.wanted) {
        wanted.append(UserManager::defaultManager().getById(id));
    }
    server->setAnswer(c.answer);

    const Response response = awaitTask(chats.updateUsers(12, wanted));

    EXPECT_EQ(response.errorCode(), c.expectedCode);
    const auto received = server->received();
    // Stops before the loop when the counts differ, since the loop indexes expectedRequests by the
    // number of received requests.
    ASSERT_EQ(received.size(), c.expectedRequests.size());
    for (std::size_t i = 0; i < received.size(); ++i) {
        // Compared position by position, so an add that goes out after the removal fails here even
        // if both requests are right.
        EXPECT_EQ(received[i].method, c.expectedRequests[i].first);
        EXPECT_EQ(received[i].path, "/v3/conversations/12/users");
        EXPECT_EQ(sentParams(received[i]), c.expectedRequests[i].second);
    }
}

// A bare success without a conversation object. AddAndRemove relies on this being enough for
// updateUsers to go on from the add to the removal.
const std::string ok = R"({"status":{"code":0}})";

// Members are compared as a set: the seven ids in reverse order cause no request, and the call
// reports 9999. Added ids keep the order of the wanted list, so 9 before 8 becomes userIDs[0]=9
// and userIDs[1]=8. Wanting 1 to 6 and 8 adds 8 and then removes 7; if that add fails with 1012,
// the removal is not sent and the call reports 1012.
INSTANTIATE_TEST_SUITE_P(
    Table, MemberChanges,
    ::testing::Values(
        MemberChangeCase{"NoChange", {7, 6, 5, 4, 3, 2, 1}, ok, {}, 9999},
        MemberChangeCase{"AddOnly",
                         {2, 1, 3, 9, 4, 5, 6, 7, 8},
                         ok,
                         {{"POST", {{"userIDs[0]", "9"}, {"userIDs[1]", "8"}, {"markupMode", "none"}}}},
                         0},
        MemberChangeCase{"RemoveOnly",
                         {1, 2, 3, 4, 5},
                         ok,
                         {{"DELETE", {{"userIDs[0]", "6"}, {"userIDs[1]", "7"}, {"markupMode", "none"}}}},
                         0},
        MemberChangeCase{"AddAndRemove",
                         {1, 2, 3, 4, 5, 6, 8},
                         ok,
                         {{"POST", {{"userIDs[0]", "8"}, {"markupMode", "none"}}},
                          {"DELETE", {{"userIDs[0]", "7"}, {"markupMode", "none"}}}},
                         0},
        MemberChangeCase{"FailedAddStopsBeforeRemoving",
                         {1, 2, 3, 4, 5, 6, 8},
                         R"({"status":{"code":1012}})",
                         {{"POST", {{"userIDs[0]", "8"}, {"markupMode", "none"}}}},
                         1012}),
    [](const auto &info) { return std::string(info.param.name); });

// Chat 77 is not stored, so there are no current members to compare with; the call reports 9999
// without a request.
TEST_F(ChatManagerTest, MemberChangesOfAnUnknownChatSendNothing) {
    EXPECT_EQ(awaitTask(chats.updateUsers(77, {user(2, "Bruno Berg")})).errorCode(), 9999);
    EXPECT_TRUE(server->received().empty());
}

TEST_F(ChatManagerTest, MutingSendsSilentAndUnmutingOnlyTheUser) {
    storeFixtureChats();
    // Both calls get this answer, so after the second one it contradicts the unmuting that was
    // asked for. The last check depends on that.
    server->setAnswer(chat12Answer);

    EXPECT_TRUE(awaitTask(chats.toggleMuteStatus(12, true)).success());
    EXPECT_TRUE(awaitTask(chats.toggleMuteStatus(12, false)).success());

    const auto received = server->received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].path, "/v3/conversations/12/userNotifications");
    EXPECT_EQ(received[0].body, "userID=1&silent=1&markupMode=none&");
    // Unmuting leaves the silent parameter out instead of sending it as 0.
    EXPECT_EQ(received[1].body, "userID=1&markupMode=none&");
    // The mute state is the one the service answered with.
    EXPECT_FALSE(chats.getById(12)->notificationsEnabled());
}

} // namespace

namespace {

// Builds one part of an increment with its own time and a single chat. The completion text is
// pasted in behind a comma as raw JSON members, so it must not be empty or the result would not
// parse.
std::string chatIncrementAnswer(const char *timestamp, qint64 chatId, const char *completion) {
    return std::string(R"({"status":{"code":0},"requestTimestamp":)") + timestamp +
           R"(,"conversations":[{"id":)" + std::to_string(chatId) + R"(,"type":1,"name":"G"}],)" +
           completion + "}";
}

// Returns the first value sent under this name. std::nullopt means the parameter was not sent at
// all, which stays distinct from one sent without a value.
std::optional<std::string> paramOf(const TestHttpsServer::ReceivedRequest &request, const std::string &name) {
    for (const auto &[key, value] : sentParams(request)) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace

// A capped increment of chats is continued until an answer is complete; the next increment starts
// from the time of the first answer, so what changed while the reads went on is read again.
TEST_F(ChatManagerTest, ACappedIncrementIsContinuedUntilComplete) {
    chats.setLastFetched(QStringLiteral("1765800000"));
    const std::string path =
        "/v3/users/" + std::to_string(UserManager::defaultManager().ownUserId()) + "/conversations";
    // Queued answers are served in order for this path. The first one declares itself incomplete
    // and names the point to continue from: time 1765800100 and id 21.
    server->queueAnswer(path, chatIncrementAnswer("1765800300", 21,
                                                  R"("complete":false,"continueAfterTimestamp":1765800100,)"
                                                  R"("continueAfterID":21)"));
    server->queueAnswer(path, chatIncrementAnswer("1765800301", 22, R"("complete":true)"));

    ASSERT_TRUE(awaitTask(chats.fetchChats(true)).success());

    const auto sent = server->received();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(paramOf(sent[0], "continueAfterTimestamp"), std::nullopt);
    // The continued read repeats the original start time and adds the continuation point to it;
    // the first request must not carry such a point.
    EXPECT_EQ(paramOf(sent[1], "newerThanTimestamp"), "1765800000");
    EXPECT_EQ(paramOf(sent[1], "continueAfterTimestamp"), "1765800100");
    EXPECT_EQ(paramOf(sent[1], "continueAfterID"), "21");
    EXPECT_TRUE(chats.getById(21));
    EXPECT_TRUE(chats.getById(22));
    // The second answer carried 1765800301; taking that over could lose a change made between the
    // two reads.
    EXPECT_EQ(chats.lastFetched(), QStringLiteral("1765800300"));
}

// When a continued read fails, what came is kept but the next increment starts where this one did.
TEST_F(ChatManagerTest, AnIncrementCutShortIsReadAgainFromItsStart) {
    chats.setLastFetched(QStringLiteral("1765800000"));
    const std::string path =
        "/v3/users/" + std::to_string(UserManager::defaultManager().ownUserId()) + "/conversations";
    server->queueAnswer(path, chatIncrementAnswer("1765800300", 21,
                                                  R"("complete":false,"continueAfterTimestamp":1765800100,)"
                                                  R"("continueAfterID":21)"));
    // The first part arrives and is stored, then the continuation fails, which is the code the
    // whole fetch reports.
    server->queueAnswer(path, R"({"status":{"code":1012}})");
    PublishedEvents events({NotifierEvent::chatsUpdated});

    EXPECT_EQ(awaitTask(chats.fetchChats(true)).errorCode(), 1012);

    EXPECT_TRUE(chats.getById(21));
    EXPECT_EQ(chats.lastFetched(), QStringLiteral("1765800000"));
    // One event is still due because chat 21 reached the store, unlike in
    // AFailedFetchChangesNothing, where nothing arrived and nothing is announced.
    EXPECT_EQ(events.published(), (Events{NotifierEvent::chatsUpdated}));
}
