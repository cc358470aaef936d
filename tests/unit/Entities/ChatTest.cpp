/*
 * Checks how a Chat reads conversation JSON and what it derives from it: name, picture, badge,
 * latest content and sort time. Tests that look members up in the shared UserManager go through
 * readChat(), which moves the users found in the record into that directory; tests of the record
 * alone construct Chat directly. The EntityTest base resets the directory before each test and
 * makes Alice, id 1, the own user, on whom the name and the other user depend. Table-driven tests
 * cover group names and badges.
 */
#include "EntityFixtures.h"

#include <QJsonDocument>

#include "Entities/Chat.h"
#include "Json/JsonParseError.h"

namespace {

const QString conversations = QStringLiteral("conversations.json");
const QString listKey = QStringLiteral("conversations");

// handUsersOn() empties the chat's list of embedded users into the directory and returns the chat,
// so a chat from here has nothing left for takeEmbeddedUsers().
Chat readChat(const QJsonObject &json) {
    return handUsersOn(Chat(json));
}

Chat fixtureChat(qint64 id) {
    return readChat(fixtureElement(conversations, listKey, id));
}

MessagePtr messageFrom(const char *json) {
    return std::make_shared<Message>(parseJsonObject(json));
}

class ChatRecord : public EntityTest {};

TEST_F(ChatRecord, DirectChatTakesNameAndPictureOfTheOtherUser) {
    const Chat chat = fixtureChat(11);
    EXPECT_EQ(chat.id(), 11);
    EXPECT_FALSE(chat.isGroup());
    EXPECT_EQ(chat.name(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(chat.imageURL(), QStringLiteral("https://cdn.example.org/u/2.jpg")); // "imageURL" null
    EXPECT_EQ(chat.memberIds(), (QList<qint64>{1, 2}));
    EXPECT_EQ(chat.getOtherUser()->id(), 2);
    EXPECT_EQ(chat.unreadNotificationsCount(), 2);
    EXPECT_TRUE(chat.notificationsEnabled());
    EXPECT_EQ(chat.lastMessage()->id(), 901);
    EXPECT_EQ(chat.lastReaction()->id(), 902);
    // The times follow message 901, although the content shown further down is the newer reaction
    // 902.
    EXPECT_EQ(chat.lastMessageTimestamp(), 1765799500);
    EXPECT_EQ(chat.sortTimestamp(), 1765799500);
    EXPECT_EQ(chat.sortDate(), QDateTime::fromSecsSinceEpoch(1765799500));

    EXPECT_EQ(chat.mainText(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(chat.thumbnailText(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(chat.thumbnailUrl(), chat.imageURL());
    EXPECT_EQ(chat.mainTime(), QDateTime::fromSecsSinceEpoch(1765799500));
    EXPECT_EQ(chat.getLatestContent()->id(), 902); // the newer reaction
    EXPECT_EQ(chat.subText(), QStringLiteral("👍"));
    EXPECT_EQ(chat.badgeString(), QStringLiteral("2"));
    EXPECT_FALSE(chat.badgeUnimportant());
    EXPECT_EQ(chat.messageId(), std::nullopt);
}

TEST_F(ChatRecord, MembersAreHandedOnNotStoredWhileReading) {
    // Built without readChat(), so the embedded users stay in the chat and user 2 is not in the
    // directory. The name must therefore come from the members just read.
    Chat chat(fixtureElement(conversations, listKey, 11));
    EXPECT_EQ(UserManager::defaultManager().getById(2), nullptr);
    EXPECT_EQ(chat.name(), QStringLiteral("Bruno Berg")); // named after the members it read
    const QList<UserPtr> members = chat.takeEmbeddedUsers();
    ASSERT_EQ(members.size(), 2);
    // The own user is handed on as well, in the order of the members.
    EXPECT_EQ(members.at(0)->id(), 1);
    EXPECT_EQ(members.at(1)->displayName(), QStringLiteral("Bruno Berg"));
    EXPECT_TRUE(chat.takeEmbeddedUsers().isEmpty()); // handed on once
}

TEST_F(ChatRecord, UnnamedGroupIsNamedAfterFiveMembersWithoutTheOwnUser) {
    const Chat chat = fixtureChat(12);
    EXPECT_TRUE(chat.isGroup()); // "type" "1"
    // Six members besides user 1 have an id, but the name stops after five of them.
    EXPECT_EQ(chat.name(), QStringLiteral("Bruno Berg, Clara Christ, Daniel Dorn, Eva Engel, Frank Fuchs"));
    EXPECT_EQ(chat.memberIds(), (QList<qint64>{2, 1, 3, 4, 5, 6, 7})); // the member without a user is skipped
    EXPECT_EQ(chat.getOtherUser(), nullptr);
    EXPECT_FALSE(chat.notificationsEnabled()); // "notificationStatus" "2"
    EXPECT_EQ(chat.imageURL(), std::nullopt);
    EXPECT_EQ(chat.subText(), QStringLiteral("📎 agenda.pdf"));
}

// One list of members and the name a group without a given name gets from it.
struct GroupNameCase {
    const char *members; // JSON list of member objects
    QString name;
};

// The parameter interface is added to EntityTest rather than replacing it, so each case still
// starts with Alice as the own user, whom the name has to leave out.
class ChatGroupName : public EntityTest, public ::testing::WithParamInterface<GroupNameCase> {};

TEST_P(ChatGroupName, JoinsKnownMembersInOrder) {
    const QByteArray json = QByteArray(R"({"id": 40, "type": 1, "members": )") + GetParam().members + "}";
    // The users are not handed on here, so the name has to come from the embedded members. The
    // list is printed on failure to tell the cases apart.
    EXPECT_EQ(Chat(QJsonDocument::fromJson(json).object()).name(), GetParam().name) << GetParam().members;
}

// An empty list and the own user alone both give an empty name. The order is that of the list, not
// of the ids: 3 before 2 gives "Clara, Bruno". In the last case A is the own user and does not
// count towards the limit of five, so B to F are named and G is cut off.
INSTANTIATE_TEST_SUITE_P(
    Members, ChatGroupName,
    ::testing::Values(
        GroupNameCase{"[]", QString()},
        GroupNameCase{R"([{"user": {"id": 1, "displayName": "Alice Adler"}}])", QString()},
        GroupNameCase{
            R"([{"user": {"id": 3, "displayName": "Clara"}}, {"user": {"id": 2, "displayName": "Bruno"}}])",
            QStringLiteral("Clara, Bruno")},
        // An unreadable member is logged and left out; the chat stays.
        GroupNameCase{R"([{"user": {"id": "x"}}, {"user": {"id": 2, "displayName": "Bruno"}}])",
                      QStringLiteral("Bruno")},
        GroupNameCase{R"([{"user": {"id": 2, "displayName": "B"}}, {"user": {"id": 3, "displayName": "C"}},
                          {"user": {"id": 1, "displayName": "A"}}, {"user": {"id": 4, "displayName": "D"}},
                          {"user": {"id": 5, "displayName": "E"}}, {"user": {"id": 6, "displayName": "F"}},
                          {"user": {"id": 7, "displayName": "G"}}])",
                      QStringLiteral("B, C, D, E, F")}));

TEST_F(ChatRecord, GivenNameAndPictureWin) {
    const Chat named = fixtureChat(13);
    EXPECT_EQ(named.name(), QStringLiteral("Project Falcon"));
    EXPECT_EQ(named.imageURL(), QStringLiteral("/images/conversations/13.png"));

    const Chat direct = fixtureChat(14); // no "type": a direct chat
    EXPECT_FALSE(direct.isGroup());
    EXPECT_EQ(direct.name(), QStringLiteral("Hugo Hahn"));
    EXPECT_EQ(direct.imageURL(), QStringLiteral("/images/conversations/14.png"));
}

TEST_F(ChatRecord, DirectChatWithAnUnknownPartnerKeepsAnEmptyName) {
    // Both members are known and there are exactly two, so the missing own user alone is why no
    // partner can be told. The name is then an empty string, while the picture is unset.
    UserManager::defaultManager().clearOwnUser(); // without an own user there is no other user
    const Chat chat = readChat(
        parseJsonObject(R"({"id": 41, "type": 2, "members": [{"user": {"id": 2, "displayName": "Bruno"}},
                                        {"user": {"id": 3, "displayName": "Clara"}}]})"));
    EXPECT_EQ(chat.getOtherUser(), nullptr);
    EXPECT_EQ(chat.name(), QString());
    EXPECT_EQ(chat.imageURL(), std::nullopt);
}

TEST_F(ChatRecord, TypeAndMuteAcceptNumbersAndTheirTexts) {
    // The first text is pasted into the JSON as it stands, so 1 is a number and "\"1\"" a string.
    // Only these two make a group; null, true and 1.5 read as a direct chat instead of failing the
    // record.
    const std::pair<const char *, bool> types[] = {{"1", true},      {"\"1\"", true}, {"2", false},
                                                   {"\"2\"", false}, {"null", false}, {"true", false},
                                                   {"1.5", false}};
    for (const auto &[type, isGroup] : types) {
        const QByteArray json = QByteArray(R"({"id": 1, "type": )") + type + "}";
        EXPECT_EQ(Chat(QJsonDocument::fromJson(json).object()).isGroup(), isGroup) << type;
    }
    // Only 2, as number or text, mutes the chat; null leaves the notifications on.
    const std::pair<const char *, bool> statuses[] = {
        {"2", false}, {"\"2\"", false}, {"1", true}, {"null", true}};
    for (const auto &[status, enabled] : statuses) {
        const QByteArray json = QByteArray(R"({"id": 1, "notificationStatus": )") + status + "}";
        EXPECT_EQ(Chat(QJsonDocument::fromJson(json).object()).notificationsEnabled(), enabled) << status;
    }
}

// The two counts of a chat with the badge they lead to; an unset badge means that none is shown,
// which differs from an empty text.
struct BadgeCase {
    qint64 unread;
    qint64 silent;
    std::optional<QString> badge;
    bool unimportant;
};

class ChatBadge : public EntityTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(ChatBadge, ShowsCountsEllipsisAndSilentOnlyBadges) {
    const BadgeCase &c = GetParam();
    const Chat chat(QJsonObject{{QStringLiteral("id"), 1},
                                {QStringLiteral("unreadNotificationsCount"), c.unread},
                                {QStringLiteral("silentNotificationsCount"), c.silent}});
    EXPECT_EQ(chat.badgeString(), c.badge) << c.unread << "/" << c.silent;
    EXPECT_EQ(chat.badgeUnimportant(), c.unimportant) << c.unread << "/" << c.silent;
}

// Unread counts from 1 to 99 show as they are, and from 100 on as an ellipsis. Silent ones matter
// only when nothing is unread: 2 and 7 give "2", but 0 and 3 give an unimportant ellipsis. A
// negative unread count with silent ones shows the same ellipsis without being unimportant, so
// that flag needs an unread count of exactly 0. Without silent ones, 0 and -2 show nothing.
INSTANTIATE_TEST_SUITE_P(Counts, ChatBadge,
                         ::testing::Values(BadgeCase{5, 0, QStringLiteral("5"), false},
                                           BadgeCase{1, 0, QStringLiteral("1"), false},
                                           BadgeCase{99, 0, QStringLiteral("99"), false},
                                           BadgeCase{100, 0, QStringLiteral("…"), false},
                                           BadgeCase{120, 4, QStringLiteral("…"), false},
                                           BadgeCase{2, 7, QStringLiteral("2"), false},
                                           BadgeCase{0, 3, QStringLiteral("…"), true},
                                           BadgeCase{-1, 3, QStringLiteral("…"), false},
                                           BadgeCase{0, 0, std::nullopt, false},
                                           BadgeCase{-2, 0, std::nullopt, false}));

TEST_F(ChatRecord, LatestContentPrefersANewerReactionThatIsNotDeleted) {
    struct Case {
        const char *lastMessage;
        const char *lastReaction;
        qint64 expected; // 0: none
    };
    // The reaction wins only when it is strictly later: at 200 against 200 the message stays. A
    // message without a time loses even to a reaction at 1. A deleted reaction is passed over, and
    // a reaction without a last message gives no content at all.
    const Case cases[] = {
        {R"({"id": 1, "sentTimestamp": 100})", R"({"id": 2, "sentTimestamp": 200, "replyToID": 1})", 2},
        {R"({"id": 1, "sentTimestamp": 100})",
         R"({"id": 2, "sentTimestamp": 200, "replyToID": 1, "status": "deleted"})", 1},
        {R"({"id": 1, "sentTimestamp": 300})", R"({"id": 2, "sentTimestamp": 200, "replyToID": 1})", 1},
        {R"({"id": 1, "sentTimestamp": 200})", R"({"id": 2, "sentTimestamp": 200, "replyToID": 1})", 1},
        {R"({"id": 1})", R"({"id": 2, "sentTimestamp": 1, "replyToID": 1})", 2},
        {R"({"id": 1, "sentTimestamp": 100})", "null", 1},
        {"null", R"({"id": 2, "sentTimestamp": 200, "replyToID": 1})", 0},
    };
    for (const Case &c : cases) {
        const QByteArray json = QByteArray(R"({"id": 5, "lastMessage": )") + c.lastMessage +
                                R"(, "lastReaction": )" + c.lastReaction + "}";
        const Chat chat(QJsonDocument::fromJson(json).object());
        const MessagePtr latest = chat.getLatestContent();
        // 0 can stand for "none" because no message in the table has that id.
        EXPECT_EQ(latest ? latest->id() : 0, c.expected) << json.constData();
        // None of these messages has a text, yet subText() must hold a value whenever there is a
        // latest content.
        EXPECT_EQ(chat.subText().has_value(), c.expected != 0) << json.constData();
    }
}

TEST_F(ChatRecord, MainTimeIsTheLastMessageTimeElseTheSortDate) {
    EXPECT_EQ(fixtureChat(11).mainTime(), QDateTime::fromSecsSinceEpoch(1765799500));
    EXPECT_EQ(fixtureChat(13).mainTime(), QDateTime::fromSecsSinceEpoch(1765700000)); // no last message
    // The last message exists but has no time of its own, so the chat's sort time of 50 is used.
    const Chat undated =
        readChat(parseJsonObject(R"({"id": 1, "lastMessage": {"id": 3}, "chatSortTimestamp": 50})"));
    EXPECT_EQ(undated.mainTime(), QDateTime::fromSecsSinceEpoch(50));
    // Neither source gives a time for this chat, so the result is unset rather than the epoch.
    EXPECT_EQ(fixtureChat(14).mainTime(), std::nullopt);
}

TEST_F(ChatRecord, UpdateLastMessageMovesTheSortTimeOnlyForward) {
    Chat chat = fixtureChat(11); // sorted at 1765799500

    // The last message is replaced even by an older one; only the sort time is held back, as
    // 1765790000 lies before 1765799500.
    chat.updateLastMessage(messageFrom(R"({"id": 800, "text": "older", "sentTimestamp": 1765790000})"));
    EXPECT_EQ(chat.lastMessage()->id(), 800);
    EXPECT_EQ(chat.sortTimestamp(), 1765799500);

    // This time is later than the sort time, so only "replyToID" keeps the chat in its place.
    chat.updateLastMessage(
        messageFrom(R"({"id": 960, "text": "👍", "sentTimestamp": 1765800000, "replyToID": 901})"));
    EXPECT_EQ(chat.lastMessage()->id(), 960);
    EXPECT_EQ(chat.sortTimestamp(), 1765799500); // replies never move the chat

    chat.updateLastMessage(messageFrom(R"({"id": 961, "text": "undated"})"));
    EXPECT_EQ(chat.lastMessage()->id(), 961);
    EXPECT_EQ(chat.sortTimestamp(), 1765799500);

    // Later than 1765799500 and not a reply, so this one does move the chat.
    chat.updateLastMessage(messageFrom(R"({"id": 970, "text": "newer", "sentTimestamp": 1765800500})"));
    EXPECT_EQ(chat.sortTimestamp(), 1765800500);
    EXPECT_EQ(chat.sortDate(), QDateTime::fromSecsSinceEpoch(1765800500));

    // A chat without a sort time takes the time of its first dated message, however small.
    Chat unsorted(parseJsonObject(R"({"id": 2})"));
    unsorted.updateLastMessage(messageFrom(R"({"id": 5, "sentTimestamp": 10})"));
    EXPECT_EQ(unsorted.sortTimestamp(), 10);
}

TEST_F(ChatRecord, ClearNotificationsRemovesTheBadge) {
    Chat chat = fixtureChat(13);
    chat.clearNotifications();
    EXPECT_EQ(chat.unreadNotificationsCount(), 0);
    // Both counts must be cleared for the badge to go: a silent count left alone would still show
    // an ellipsis.
    EXPECT_EQ(chat.silentNotificationsCount(), 0);
    EXPECT_EQ(chat.badgeString(), std::nullopt);
}

TEST_F(ChatRecord, OtherUserNeedsATwoMemberDirectChat) {
    // The own user is among the three, so it is the number of members that rules out another user
    // here.
    const Chat three =
        readChat(parseJsonObject(R"({"id": 1, "type": 2, "members": [{"user": {"id": 1}}, {"user": {"id": 2}},
                                         {"user": {"id": 3}}]})"));
    EXPECT_EQ(three.getOtherUser(), nullptr);
    // Without a "type" the chat is a direct one. The own user comes first here and second below,
    // and the other user must be 3 both times.
    const Chat ownFirst =
        readChat(parseJsonObject(R"({"id": 1, "members": [{"user": {"id": 1}}, {"user": {"id": 3}}]})"));
    EXPECT_EQ(ownFirst.getOtherUser()->id(), 3);
    const Chat ownSecond =
        readChat(parseJsonObject(R"({"id": 1, "members": [{"user": {"id": 3}}, {"user": {"id": 1}}]})"));
    EXPECT_EQ(ownSecond.getOtherUser()->id(), 3);
    // Unlike getOtherUser(), this list includes the own user.
    EXPECT_EQ(ownSecond.getChatUsers().size(), 2);
}

TEST_F(ChatRecord, GetChatUsersLeavesOutUnknownIds) {
    const Chat chat = fixtureChat(12);
    // Drops the members that readChat() has just stored; only 4 and 2 are put back, in that order.
    // The result follows the chat's member list instead, so 2 comes before 4, and the own user is
    // missing too.
    UserManager::defaultManager().clearAll();
    UserManager::defaultManager().parseUser(parseJsonObject(R"({"id": 4, "displayName": "Daniel Dorn"})"));
    UserManager::defaultManager().parseUser(parseJsonObject(R"({"id": 2, "displayName": "Bruno Berg"})"));
    QList<qint64> ids;
    for (const UserPtr &user : chat.getChatUsers()) {
        ids.append(user->id());
    }
    EXPECT_EQ(ids, (QList<qint64>{2, 4}));
}

TEST_F(ChatRecord, UnsavedDirectChatWithAChosenUser) {
    const User hugo(
        parseJsonObject(R"({"id": 8, "displayName": "Hugo Hahn", "imageURL": "/images/users/8.png"})"));
    // A chat made from a user has no id yet, and its members are the own user followed by the
    // chosen one.
    const Chat chat(hugo);
    EXPECT_EQ(chat.id(), 0);
    EXPECT_EQ(chat.name(), QStringLiteral("Hugo Hahn"));
    EXPECT_EQ(chat.imageURL(), QStringLiteral("/images/users/8.png"));
    EXPECT_EQ(chat.memberIds(), (QList<qint64>{1, 8}));

    // Cleared only now, since the chat above needs the own user. Without one, the new chat gets
    // neither a name nor members.
    UserManager::defaultManager().clearOwnUser();
    const Chat withoutOwnUser(hugo);
    EXPECT_EQ(withoutOwnUser.name(), QString());
    EXPECT_TRUE(withoutOwnUser.memberIds().isEmpty());
}

TEST_F(ChatRecord, MalformedChatsFailAndNameTheKey) {
    const QJsonArray list =
        loadEntityFixture(QStringLiteral("conversations_malformed.json")).value(listKey).toArray();
    // The fixed size keeps the file in step with the table below: one good chat, then eight bad
    // ones, so that index - 1 stays within the eight keys.
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(Chat(list.at(0).toObject()).name(), QStringLiteral("Kept"));
    // Keys of nested values carry their path. An unreadable id inside a user only drops that
    // member, as the group name cases show, but an error at "members[0]" or "members[0].user"
    // fails the whole chat.
    const QString failingKeys[] = {QStringLiteral("id"),
                                   QStringLiteral("id"),
                                   QStringLiteral("unreadNotificationsCount"),
                                   QStringLiteral("members[0]"),
                                   QStringLiteral("members[0].user"),
                                   QStringLiteral("lastMessage.id"),
                                   QStringLiteral("chatSortTimestamp"),
                                   QStringLiteral("name")};
    for (int index = 1; index < list.size(); ++index) {
        // Only a JsonParseError counts as the expected failure; another exception would leave the
        // loop and fail the test with the remaining chats unchecked.
        try {
            Chat chat(list.at(index).toObject());
            ADD_FAILURE() << "chat " << index << " was accepted";
        } catch (const JsonParseError &error) {
            EXPECT_EQ(error.key(), failingKeys[index - 1]) << index;
        }
    }
}

} // namespace
