/*
 * Checks how the user directory stores, replaces and forgets users, and how it holds the signed-in
 * user apart from the others. Users enter as JSON through parseUser or ready-made through addUser,
 * and are read back by id or as a list in the order of first meeting. The directory is one
 * process-wide instance, and the tests rely on Alice, id 1, being signed in when they start.
 */
#include "../Entities/EntityFixtures.h"

#include "Entities/Chat.h"
#include "EntityManagers/UserManager.h"

namespace {

class UserManagerTest : public EntityTest {};

TEST_F(UserManagerTest, LoginUserBecomesTheOwnUserAndIsStored) {
    const UserManager &directory = UserManager::defaultManager();
    ASSERT_TRUE(directory.ownUser());
    EXPECT_EQ(directory.ownUser()->displayName(), QStringLiteral("Alice Adler"));
    EXPECT_EQ(directory.ownUserId(), 1);
    // Compares pointers: the lookup and the own user give the same object, not two equal copies.
    EXPECT_EQ(directory.getById(1), directory.ownUser());
}

TEST_F(UserManagerTest, LookupsByIdAndByNone) {
    UserManager &directory = UserManager::defaultManager();
    // Asking with no id is allowed and gives null, so a caller can pass on an optional without
    // checking it first.
    EXPECT_EQ(directory.getById(std::optional<qint64>()), nullptr);
    EXPECT_EQ(directory.getById(std::optional<qint64>(1)), directory.ownUser());
    EXPECT_EQ(directory.getById(2), nullptr);
    const UserPtr bruno =
        directory.parseUser(fixtureElement(QStringLiteral("users.json"), QStringLiteral("users"), 2));
    ASSERT_TRUE(bruno);
    EXPECT_EQ(directory.getById(2), bruno);
    EXPECT_EQ(directory.ownUserId(), 1); // parsing another user leaves the own user alone
}

TEST_F(UserManagerTest, UnreadableUsersAreSkippedAndTheOthersKept) {
    UserManager &directory = UserManager::defaultManager();
    const QJsonArray list =
        loadEntityFixture(QStringLiteral("users_malformed.json")).value(QStringLiteral("users")).toArray();
    QList<qint64> parsed;
    for (const QJsonValue &element : list) {
        // Null marks an element that could not be read; the loop simply goes on to the next one.
        if (const UserPtr user = directory.parseUser(element.toObject())) {
            parsed.append(user->id());
        }
    }
    EXPECT_EQ(parsed, (QList<qint64>{2, 9}));
    // 7 and 8 must not leave a half-filled user behind under their ids.
    EXPECT_EQ(directory.getById(7), nullptr);
    EXPECT_EQ(directory.getById(8), nullptr);
    EXPECT_EQ(directory.users().size(), 3); // Alice, Bruno, Ida
}

TEST_F(UserManagerTest, AnUnreadableOwnUserLeavesThePreviousOne) {
    UserManager &directory = UserManager::defaultManager();
    // The id is text and the name is absent. The true flag must not clear the own user when the
    // parse fails.
    EXPECT_EQ(directory.parseUser(parseJsonObject(R"({"id": "2"})"), true), nullptr);
    EXPECT_EQ(directory.ownUserId(), 1);
}

TEST_F(UserManagerTest, ParsingAKnownUserAgainReplacesItForEveryChat) {
    UserManager &directory = UserManager::defaultManager();
    const Chat chat = handUsersOn(
        Chat(fixtureElement(QStringLiteral("conversations.json"), QStringLiteral("conversations"), 11)));
    ASSERT_TRUE(chat.getOtherUser());
    EXPECT_EQ(chat.getOtherUser()->displayName(), QStringLiteral("Bruno Berg"));

    // The chat was made before this call and must still show the new name afterwards. The new
    // status "offline" is what the last expectation sees as a deleted account.
    directory.parseUser(
        parseJsonObject(R"({"id": 2, "displayName": "Bruno Berg-Lang", "status": "offline"})"));
    ASSERT_TRUE(chat.getOtherUser());
    EXPECT_EQ(chat.getOtherUser()->displayName(), QStringLiteral("Bruno Berg-Lang"));
    EXPECT_TRUE(chat.getOtherUser()->accountDeleted());
}

TEST_F(UserManagerTest, AddUserReplacesInPlaceAndKeepsFirstMetOrder) {
    UserManager &directory = UserManager::defaultManager();
    directory.addUser(std::make_shared<User>(parseJsonObject(R"({"id": 3, "displayName": "Clara"})")));
    directory.addUser(std::make_shared<User>(parseJsonObject(R"({"id": 2, "displayName": "Bruno"})")));
    // Id 3 comes a second time: the new object takes the old place before Bruno instead of moving
    // to the end. Alice stays first from the sign-in.
    directory.addUser(std::make_shared<User>(parseJsonObject(R"({"id": 3, "displayName": "Clara Christ"})")));
    QStringList names;
    for (const UserPtr &user : directory.users()) {
        names.append(user->displayName());
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("Alice Adler"), QStringLiteral("Clara Christ"),
                                  QStringLiteral("Bruno")}));
}

TEST_F(UserManagerTest, ClearAllForgetsUsersButKeepsTheOwnUser) {
    UserManager &directory = UserManager::defaultManager();
    directory.parseUser(parseJsonObject(R"({"id": 2, "displayName": "Bruno Berg"})"));
    directory.clearAll();
    EXPECT_EQ(directory.getById(2), nullptr);
    // Clearing empties the lookup even for Alice, while ownUser() still returns her. After
    // clearAll a lookup with ownUserId() can therefore give null, and code that needs the own user
    // has to ask for it directly.
    EXPECT_EQ(directory.getById(1), nullptr);
    ASSERT_TRUE(directory.ownUser());
    EXPECT_EQ(directory.ownUserId(), 1);
    EXPECT_TRUE(directory.users().isEmpty());
}

} // namespace
