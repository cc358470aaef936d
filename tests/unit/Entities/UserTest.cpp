/*
 * Checks users, list actions and separators as rows of a list, and how users are read from JSON.
 * Users are built straight from fixture entries or inline texts and never pass through the shared
 * directory, so these tests use no fixture class and need no reset between them. Missing or null
 * values fall back to defaults, while broken values throw an error naming the key, apart from one
 * tolerated kind of last-online time.
 */
#include "EntityFixtures.h"

#include "Entities/EntityTime.h"
#include "Entities/ListAction.h"
#include "Entities/Separator.h"
#include "Entities/User.h"
#include "Json/JsonParseError.h"

namespace {

const QString users = QStringLiteral("users.json");
const QString malformedUsers = QStringLiteral("users_malformed.json");

TEST(UserRecord, ReadsEveryFieldOfAServiceUser) {
    const User bruno(fixtureElement(users, QStringLiteral("users"), 2));
    EXPECT_EQ(bruno.id(), 2);
    EXPECT_EQ(bruno.displayName(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(bruno.imageURL(), QStringLiteral("https://cdn.example.org/u/2.jpg"));
    // Guards the dereferences in the next two checks.
    ASSERT_TRUE(bruno.lastOnline());
    EXPECT_EQ(*bruno.lastOnline(), QDateTime::fromSecsSinceEpoch(1765790000));
    // QDateTime compares points in time and ignores the time spec, so the equality above would
    // also hold for a UTC value.
    EXPECT_EQ(bruno.lastOnline()->timeSpec(), Qt::LocalTime);
    EXPECT_FALSE(bruno.accountDeleted());

    EXPECT_EQ(bruno.mainText(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(bruno.thumbnailText(), QStringLiteral("Bruno Berg"));
    EXPECT_EQ(bruno.thumbnailUrl(), bruno.imageURL());
    EXPECT_EQ(bruno.subText(), std::nullopt);
    EXPECT_EQ(bruno.mainTime(), std::nullopt);
    EXPECT_EQ(bruno.sortTimestamp(), std::nullopt);
    EXPECT_EQ(bruno.badgeString(), std::nullopt);
    EXPECT_FALSE(bruno.badgeUnimportant());
    EXPECT_EQ(bruno.messageId(), std::nullopt);
}

TEST(UserRecord, NullsAndZeroKeepTheDefaults) {
    const User clara(fixtureElement(users, QStringLiteral("users"), 3));
    EXPECT_EQ(clara.imageURL(), std::nullopt);
    EXPECT_EQ(clara.lastOnline(), std::nullopt); // 0 means never
    const User unnamed(fixtureElement(users, QStringLiteral("users"), 5));
    EXPECT_EQ(unnamed.displayName(), QString());
    EXPECT_EQ(unnamed.lastOnline(), std::nullopt);
}

TEST(UserRecord, OnlyStatusOfflineMarksADeletedAccount) {
    EXPECT_TRUE(User(fixtureElement(users, QStringLiteral("users"), 4)).accountDeleted());
    // The match is exact, including case: "Offline" leaves the account active, and so do the
    // number 0 and a missing status.
    for (const char *json : {R"({"id": 1, "status": "online"})", R"({"id": 1, "status": "Offline"})",
                             R"({"id": 1, "status": 0})", R"({"id": 1})"}) {
        EXPECT_FALSE(User(parseJsonObject(json)).accountDeleted()) << json;
    }
}

TEST(UserRecord, MalformedUsersFailNamingTheKey) {
    const QJsonArray list = loadEntityFixture(malformedUsers).value(QStringLiteral("users")).toArray();
    // The entries fall into three groups: index 0 is valid, 1 to 4 must fail, and 5 is accepted
    // with a default. The loop therefore ends at 4, which reads failingKeys[3].
    ASSERT_EQ(list.size(), 6);
    EXPECT_NO_THROW(User(list.at(0).toObject()));
    const QString failingKeys[] = {QStringLiteral("id"), QStringLiteral("lastOnlineTimestamp"),
                                   QStringLiteral("displayName"), QStringLiteral("id")};
    for (int index = 1; index <= 4; ++index) {
        try {
            User user(list.at(index).toObject());
            ADD_FAILURE() << "user " << index << " was accepted";
        } catch (const JsonParseError &error) {
            EXPECT_EQ(error.key(), failingKeys[index - 1]) << index;
        }
    }
    // A last-online time that is not a number at all is ignored rather than fatal.
    const User ida(list.at(5).toObject());
    EXPECT_EQ(ida.lastOnline(), std::nullopt);
}

TEST(UserRecord, ListActionAndSeparatorRows) {
    const ListAction newGroup(1, QStringLiteral("New group"), QStringLiteral("people"));
    EXPECT_EQ(newGroup.id(), 1);
    EXPECT_EQ(newGroup.mainText(), QStringLiteral("New group"));
    EXPECT_EQ(newGroup.thumbnailText(), QStringLiteral("New group"));
    EXPECT_EQ(newGroup.icon(), QStringLiteral("people"));
    EXPECT_EQ(newGroup.subText(), std::nullopt);
    EXPECT_EQ(newGroup.badgeString(), std::nullopt);

    const Separator separator(QStringLiteral("Dec 14"));
    // Separators have no id of their own and report 0, so an id of 0 does not identify a
    // particular row.
    EXPECT_EQ(separator.id(), 0);
    EXPECT_EQ(separator.mainText(), QStringLiteral("Dec 14"));
    // A list action repeats its main text as thumbnail text, but a separator leaves it empty.
    EXPECT_EQ(separator.thumbnailText(), QString());
    EXPECT_EQ(separator.mainTime(), std::nullopt);
    EXPECT_EQ(separator.messageId(), std::nullopt);
}

} // namespace
