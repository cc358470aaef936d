/*
 * Checks how a Notification is read from JSON: which key wins, which bad values merely leave a
 * field unset or at a default, and which make the constructor throw JsonParseError. Recorded
 * elements are picked by id out of one fixture file and compared getter by getter, while the
 * status and type tables run on small inline values. The badge test is parameterized and reuses
 * two of the recorded elements. The malformed test walks a second fixture, where a record's
 * position, not its id, ties it to the key its error has to name.
 */
#include "EntityFixtures.h"

#include <QJsonDocument>

#include "Entities/Notification.h"
#include "Json/JsonParseError.h"

namespace {

const QString notifications = QStringLiteral("notifications.json");
const QString listKey = QStringLiteral("notifications");

// Picks the recorded element with this id and passes the result through handUsersOn before the
// getters are compared. The badge, status and malformed tests construct Notification directly.
Notification fixtureNotification(qint64 id) {
    return handUsersOn(Notification(fixtureElement(notifications, listKey, id)));
}

class NotificationRecord : public EntityTest {};

TEST_F(NotificationRecord, MessageNotificationTakesItsTitleFromTheMessage) {
    const Notification notification = fixtureNotification(401);
    EXPECT_EQ(notification.id(), 401);
    EXPECT_TRUE(notification.isUnread());
    EXPECT_FALSE(notification.isTask());
    EXPECT_EQ(notification.type(), 7);
    EXPECT_FALSE(notification.isHidden());
    EXPECT_EQ(notification.refObjectID(), 11);
    EXPECT_EQ(notification.listenerMessageID(), 7001);
    EXPECT_EQ(notification.creationTimestamp(), 1765799000);
    EXPECT_EQ(notification.creationDate(), QDateTime::fromSecsSinceEpoch(1765799000));
    EXPECT_EQ(notification.creatorId(), 2);
    EXPECT_EQ(notification.messageId(), 7001);
    EXPECT_EQ(notification.title(), QStringLiteral("Budget approved")); // text without the blanks

    EXPECT_EQ(notification.mainText(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(notification.thumbnailText(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(notification.subText(), QStringLiteral("Budget approved"));
    EXPECT_EQ(notification.mainTime(), notification.creationDate());
    EXPECT_EQ(notification.sortTimestamp(), 1765799000);
    EXPECT_EQ(notification.thumbnailUrl(), QStringLiteral("https://cdn.example.org/u/2.jpg"));
    EXPECT_FALSE(notification.badgeUnimportant());
}

// The expected type, reference and listener ids equal those of record 401, so a key sent as text
// has to convert to the same value as the number would.
TEST_F(NotificationRecord, SubjectWinsOverTextAndKeysMayComeAsTexts) {
    const Notification notification = fixtureNotification(402);
    EXPECT_EQ(notification.title(), QStringLiteral("Quarterly report"));
    EXPECT_TRUE(notification.isUnread()); // "status" "0"
    EXPECT_EQ(notification.type(), 7);
    EXPECT_EQ(notification.refObjectID(), 11);
    EXPECT_EQ(notification.listenerMessageID(), 7001);
}

TEST_F(NotificationRecord, TaskShowsTheHammerBeforeItsTitle) {
    const Notification task = fixtureNotification(403);
    EXPECT_TRUE(task.isTask());
    EXPECT_FALSE(task.isUnread());
    EXPECT_EQ(task.title(), QStringLiteral("Review the contract"));
    EXPECT_EQ(task.subText(), QStringLiteral("🔨 Review the contract"));
    EXPECT_EQ(task.messageId(), 7100); // "mainMessageID" "7100"

    // A task without a title still gets the hammer and the blank after it. Unreadable numbers end
    // up differently by field: mainMessageID becomes unset, while type becomes 0.
    const Notification untitled = fixtureNotification(407);
    EXPECT_TRUE(untitled.isTask());
    EXPECT_EQ(untitled.subText(), QStringLiteral("🔨 "));
    EXPECT_EQ(untitled.messageId(), std::nullopt); // "mainMessageID" "none"
    EXPECT_EQ(untitled.type(), 0);                 // "type" "x"
}

TEST_F(NotificationRecord, HiddenSignalsTakeTheirMessageIdFromTheNotificationMessageId) {
    const Notification hidden = fixtureNotification(404);
    EXPECT_TRUE(hidden.isHidden());
    EXPECT_EQ(hidden.messageId(), 88);
    EXPECT_EQ(hidden.refObjectID(), std::nullopt); // "abc"
    EXPECT_EQ(hidden.creatorId(), std::nullopt);
    EXPECT_EQ(hidden.mainText(), QString());

    const Notification shown = fixtureNotification(405); // type 7: the key is ignored
    EXPECT_FALSE(shown.isHidden());
    EXPECT_EQ(shown.messageId(), std::nullopt);
    EXPECT_EQ(shown.title(), QString());
}

TEST_F(NotificationRecord, HiddenTypesAreExactly1001To1098) {
    // Both bounds are probed from each side: 1000 and 1099 stay visible while 1001 and 1098 are
    // hidden, so an off-by-one at either end shows up.
    const std::pair<qint64, bool> cases[] = {{1000, false}, {1001, true},  {1004, true}, {1050, true},
                                             {1098, true},  {1099, false}, {0, false},   {7, false}};
    for (const auto &[type, hidden] : cases) {
        EXPECT_EQ(Notification::isHiddenType(type), hidden) << type;
    }
    EXPECT_TRUE(fixtureNotification(406).isHidden());
}

// A bad creator costs only the creator and the thumbnail, and refObjectID is still read as 31. A
// bad message or task is treated more strictly and throws, as the malformed test shows.
TEST_F(NotificationRecord, UnreadableCreatorLeavesCreatorUnsetAndKeepsTheNotification) {
    const Notification notification = fixtureNotification(406);
    EXPECT_EQ(notification.creatorId(), std::nullopt);
    EXPECT_EQ(notification.thumbnailUrl(), std::nullopt);
    EXPECT_EQ(notification.refObjectID(), 31);
}

TEST_F(NotificationRecord, UnreadOnlyForStatusZero) {
    // Each text is a raw JSON fragment pasted behind the status key, so the second entry gives
    // {"id": 1, "status": "0"} with a string. null and false must not pass for zero.
    const std::pair<const char *, bool> cases[] = {{"0", true},      {"\"0\"", true}, {"1", false},
                                                   {"\"1\"", false}, {"null", false}, {"false", false}};
    for (const auto &[status, unread] : cases) {
        const QByteArray json = QByteArray(R"({"id": 1, "status": )") + status + "}";
        EXPECT_EQ(Notification(QJsonDocument::fromJson(json).object()).isUnread(), unread) << status;
    }
    // A missing status counts as read, the same as null.
    EXPECT_FALSE(Notification(parseJsonObject(R"({"id": 1})")).isUnread());
}

struct BadgeCase {
    bool unread;
    int groupCount;
    // Set and unset mean different things here: an unread group of one expects a value that holds
    // no number, whereas a read notification expects std::nullopt whatever its group count.
    std::optional<QString> badge;
};

class NotificationBadge : public EntityTest, public ::testing::WithParamInterface<BadgeCase> {};

TEST_P(NotificationBadge, ShowsTheGroupSizeOfUnreadNotifications) {
    // 401 is the unread record and 403 the read one, as the tests above establish; changing their
    // status in the fixture would break this table.
    Notification notification(fixtureElement(notifications, listKey, GetParam().unread ? 401 : 403));
    notification.setGroupCount(GetParam().groupCount);
    EXPECT_EQ(notification.badgeString(), GetParam().badge);
}

INSTANTIATE_TEST_SUITE_P(
    Groups, NotificationBadge,
    ::testing::Values(BadgeCase{true, 1, QString()}, BadgeCase{true, 2, QStringLiteral("2")},
                      BadgeCase{true, 3, QStringLiteral("3")}, BadgeCase{true, 120, QStringLiteral("120")},
                      BadgeCase{false, 1, std::nullopt}, BadgeCase{false, 3, std::nullopt}));

TEST_F(NotificationRecord, MalformedNotificationsFailAndNameTheKey) {
    const QJsonArray list =
        loadEntityFixture(QStringLiteral("notifications_malformed.json")).value(listKey).toArray();
    // Guards the lookup below: nine records, of which the first is well-formed, match the eight
    // entries of failingKeys. A longer list would read past the end of that array.
    ASSERT_EQ(list.size(), 9);
    // The control record: it shows that the shape shared by the list is accepted, so the failures
    // below come from what differs in the others.
    EXPECT_NO_THROW(Notification(list.at(0).toObject()));
    const char *failingKeys[] = {"id",      "id",           "creationTimestamp", "creationTimestamp",
                                 "message", "message.text", "task.title",        "task"};
    // Starts at 1 to skip the control record, hence the index - 1 below: record 6 must name
    // failingKeys[5], "message.text". ADD_FAILURE does not end the test, so the remaining records
    // are still checked.
    for (int index = 1; index < list.size(); ++index) {
        try {
            Notification notification(list.at(index).toObject());
            ADD_FAILURE() << "notification " << index << " was accepted";
        } catch (const JsonParseError &error) {
            EXPECT_EQ(error.key(), QString::fromUtf8(failingKeys[index - 1])) << index;
        }
    }
}

} // namespace
