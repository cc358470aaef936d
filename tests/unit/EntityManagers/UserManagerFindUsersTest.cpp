/*
 * Checks the user search: the request it sends, the users it returns, and that failures of any
 * tested kind give an empty list instead of an error. Results are compared by id in the order of
 * the answer, and the found users must not enter the shared directory. Each test sets the server's
 * answer before it awaits the search.
 */
#include "ChatStoresFixture.h"

#include "EntityManagers/UserManager.h"

namespace {

class UserManagerFindUsersTest : public ChatStoresTest {
protected:
    UserManager &directory = UserManager::defaultManager();

    static QList<qint64> idsOf(const QList<UserPtr> &users) {
        QList<qint64> ids;
        for (const UserPtr &user : users) {
            ids.append(user->id());
        }
        return ids;
    }
};

TEST_F(UserManagerFindUsersTest, SearchSendsTextAndLimitAndLeavesTheDirectoryAlone) {
    server->setAnswer(fixtureText(QStringLiteral("users.json")));

    const QList<UserPtr> found = awaitTask(directory.findUsers(QStringLiteral("an")));

    EXPECT_EQ(idsOf(found), (QList<qint64>{2, 3, 4, 5}));
    EXPECT_EQ(found.front()->displayName(), QStringLiteral("Bruno Berg"));
    const auto sent = onlyReceived();
    EXPECT_EQ(sent.method, "GET");
    EXPECT_EQ(sent.target, "/v3/users?search=an&limit=50&markupMode=none");
    // Four users were found, yet the directory still holds one. Search results are handed to the
    // caller and not stored.
    EXPECT_EQ(directory.users().size(), 1); // only the own user
    EXPECT_EQ(directory.getById(2), nullptr);
}

TEST_F(UserManagerFindUsersTest, UnreadableUsersAreSkipped) {
    server->setAnswer(fixtureText(QStringLiteral("users_malformed.json")));
    // Only the readable users come back, in their order, so a bad element costs just itself and
    // not the whole result.
    EXPECT_EQ(idsOf(awaitTask(directory.findUsers(QStringLiteral("a")))), (QList<qint64>{2, 9}));
}

struct FailedSearchCase {
    const char *name;
    std::string answer;
};

// GoogleTest finds this overload through the type's namespace and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const FailedSearchCase &c, std::ostream *os) {
    *os << c.name;
}

class FailedSearch : public UserManagerFindUsersTest,
                     public ::testing::WithParamInterface<FailedSearchCase> {};

TEST_P(FailedSearch, FindsNobody) {
    server->setAnswer(GetParam().answer);
    EXPECT_TRUE(awaitTask(directory.findUsers(QStringLiteral("an"))).isEmpty());
    // The request did go out, so the empty result comes from the answer and not from a search that
    // was never sent.
    EXPECT_EQ(server->received().size(), 1u);
}

// The first answer does contain a user, but its failing status code must win. The names become
// part of the test names, where GoogleTest allows no spaces.
INSTANTIATE_TEST_SUITE_P(Table, FailedSearch,
                         ::testing::Values(FailedSearchCase{"ServiceError",
                                                            R"({"status":{"code":1012},"users":[{"id":2}]})"},
                                           FailedSearchCase{"NoUsersKey", R"({"status":{"code":0}})"},
                                           FailedSearchCase{"UnreadableAnswer", "<html>maintenance</html>"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(UserManagerFindUsersTest, WithoutOwnUserNothingIsSent) {
    directory.clearOwnUser();
    EXPECT_TRUE(awaitTask(directory.findUsers(QStringLiteral("an"))).isEmpty());
    // An empty result alone would look like a failed answer, so the server is asked as well.
    EXPECT_TRUE(server->received().empty());
}

} // namespace
