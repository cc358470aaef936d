/*
 * Goes through the calls of the API as one signed-in user and pins the code and the answer keys of
 * each. The main test is a table whose rows run in order against the same service, so what one row
 * changes is still there for the next. The remaining tests look closer at invalid text, user
 * search and the version call. The users, the direct chat and the own() paths come from the shared
 * fixture.
 */
#include "ServiceFixture.h"

namespace {

using ServiceCallsTest = ServiceFixture;

// One request and what it must give. The keys are looked up whatever the code is, so rows that
// expect a refusal leave the list empty.
struct CallCase {
    std::string method;
    std::string path;
    ParamList params;
    int code;
    std::vector<std::string> keys; // answer keys that must be present
};

TEST_F(ServiceCallsTest, EveryCallAnswersWithItsCodeAndKeys) {
    const auto chat = directChat(me, peer.userId);
    // The id read next goes into several paths of the table, so the test stops here if there is no
    // chat object.
    ASSERT_TRUE(chat.is_object());
    const std::string chatPath = "/conversations/" + std::to_string(chat["id"].get<int64_t>());
    // The successful rows come first, the refusals after them. The codes separate the reasons:
    // 1104 for a path or chat that does not exist, 1100 for a missing or invalid parameter, 1101
    // for something the user may not do. The userNotifications call appears twice to show this:
    // with the user's own id it succeeds, with the peer's id it gives 1101.
    const std::vector<CallCase> cases = {
        {"GET",
         own("/conversations"),
         {{"typeIn", "1,2"}, {"useChatSortDate", "1"}, {"limit", "20"}},
         0,
         {"conversations", "requestTimestamp"}},
        {"GET",
         "/conversations/check",
         {{"type", "2"}, {"userIDs[0]", std::to_string(peer.userId)}},
         0,
         {"conversation"}},
        {"GET",
         chatPath + "/messages",
         {{"orderByMessageDate", "1"}, {"includeUsersLastOnline", "1"}, {"limit", "20"}},
         0,
         {"messages", "usersLastOnline"}},
        {"GET",
         own("/notifications"),
         {{"projectRelated", "1"}, {"includeTasks", "1"}, {"limit", "20"}},
         0,
         {"notifications", "requestTimestamp"}},
        {"GET",
         own("/notifications/count"),
         {{"projectRelated", "1"}, {"includeTasks", "1"}, {"status", "0"}},
         0,
         {"count"}},
        {"GET", own("/events"), {{"limit", "20"}}, 0, {"events", "requestTimestamp"}},
        {"GET", "/users", {{"search", "a"}, {"limit", "50"}}, 0, {"users"}},
        {"GET", "/listen/notifications", {}, 0, {"lastNotificationChangeTimestamp"}},
        {"GET", "/latestVersion", {{"version", "0.9.7"}, {"platform", "windows"}}, 0, {"app"}},
        {"POST", "/notifications", {{"conversationID", std::to_string(chat["id"].get<int64_t>())}}, 0, {}},
        {"POST",
         chatPath + "/userNotifications",
         {{"userID", std::to_string(me.userId)}},
         0,
         {"conversation"}},
        {"GET", "/no/such/call", {}, 1104, {}},
        {"GET", "/conversations/999999/messages", {}, 1104, {}},
        {"GET", own("/conversations"), {{"limit", "twenty"}}, 1100, {}},
        {"GET", own("/conversations"), {{"limit", "0"}}, 1100, {}},
        {"POST", "/notifications", {}, 1100, {}},
        {"POST", "/conversations", {{"type", "7"}}, 1100, {}},
        {"POST", chatPath + "/messages", {{"text", ""}}, 1100, {}},
        {"POST", chatPath + "/userNotifications", {{"userID", std::to_string(peer.userId)}}, 1101, {}},
    };
    for (const auto &c : cases) {
        const auto answer = client.send(c.method, c.path, c.params, client.standardHeaders(me.sid));
        // A failed expectation does not end the loop, so one run reports all rows that are wrong.
        EXPECT_EQ(answer.code(), c.code) << c.method << " " << c.path << ": " << answer.body;
        // Looked up with has(): a missing key read through a const json is undefined behaviour.
        EXPECT_TRUE(c.code != 0 ||
                    (answer.has("requestTimestamp") && answer.json["requestTimestamp"].is_number_integer()))
            << c.path;
        for (const auto &key : c.keys) {
            EXPECT_TRUE(answer.has(key)) << c.path << " lacks " << key;
        }
    }
}

TEST_F(ServiceCallsTest, ParametersThatAreNotUtf8AreRefused) {
    // The byte E9 is an accented e in Latin-1. In UTF-8 it opens a three-byte sequence, and here
    // the text ends right after it, so the value is invalid.
    const auto answer = client.get("/users", {{"search", std::string("caf\xe9")}}, me.sid);
    EXPECT_EQ(answer.code(), 1100);
}

TEST_F(ServiceCallsTest, UserSearchMatchesNamesAndTreatsWildcardsAsText) {
    const auto found = client.get("/users", {{"search", "AN"}, {"limit", "50"}}, me.sid);
    ASSERT_EQ(found.code(), 0);
    // An empty result would let the loop below pass without checking anything.
    ASSERT_FALSE(found.json["users"].empty());
    for (const auto &user : found.json["users"]) {
        EXPECT_NE(user["id"].get<int64_t>(), me.userId) << "the searcher is not among the results";
        EXPECT_NE(user["status"], "offline") << "deleted accounts are not offered";
        EXPECT_TRUE(user.contains("imageURL"));
    }
    // In an SQL LIKE pattern "%" matches any text and "_" any single character, and a quote could
    // end the string literal. Code 0 with an empty list shows that all of these were searched for
    // as plain text.
    for (const std::string text : {"%", "_", "' OR '1'='1", "\\"}) {
        const auto answer = client.get("/users", {{"search", text}, {"limit", "50"}}, me.sid);
        EXPECT_EQ(answer.code(), 0) << text;
        EXPECT_TRUE(answer.json["users"].empty()) << text;
    }
    // An empty search does not filter, so the limit decides the size. This needs at least three
    // users besides the searcher.
    EXPECT_EQ(client.get("/users", {{"search", ""}, {"limit", "3"}}, me.sid).json["users"].size(), 3u);
}

TEST_F(ServiceCallsTest, LatestVersionNamesTheConfiguredVersion) {
    // Sent without a session: the call has to work before anyone has signed in.
    const auto answer = client.get("/latestVersion", {{"version", "0.9.7"}, {"platform", "windows"}});
    ASSERT_EQ(answer.code(), 0) << answer.body;
    EXPECT_EQ(answer.json["app"]["version"], "0.9.7");
    const std::string info = answer.json["app"]["infoUrl"];
    EXPECT_EQ(info.rfind("https://", 0), 0u);
    const std::string path = info.substr(info.find('/', 8));
    EXPECT_EQ(client.fetch(path).httpStatus, 200);
}

} // namespace
