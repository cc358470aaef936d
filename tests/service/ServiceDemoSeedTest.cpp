/*
 * Signs in to the service and checks that its demo data is rich enough: accounts, pictures, chats,
 * messages, notifications and events. The tests post nothing themselves, so what they count is
 * what the service already holds. They read it through the client, tally the answers and compare
 * the tallies with bounds, mainly lower ones, so that the data can vary a little without breaking
 * a test.
 */
#include "ServiceFixture.h"

#include <ctime>
#include <set>

namespace {

using ServiceDemoSeedTest = ServiceFixture;

// The result depends on the machine's time zone, because localtime_r converts to local time. The
// field tm_year counts from 1900, so 126 gives 2026.
int yearOf(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    localtime_r(&time, &parts);
    return parts.tm_year + 1900;
}

TEST_F(ServiceDemoSeedTest, EveryDemoLoginSignsIn) {
    const auto &logins = service.demoLogins();
    EXPECT_GE(logins.size(), 8u);
    EXPECT_LE(logins.size(), 12u);
    // A set drops repeated ids, so two logins that lead to the same user leave it smaller than the
    // list and fail the last check.
    std::set<int64_t> users;
    for (const auto &login : logins) {
        users.insert(client.login(login.username, login.password).userId);
    }
    EXPECT_EQ(users.size(), logins.size());
}

TEST_F(ServiceDemoSeedTest, UsersHavePictures) {
    const auto answer = client.get("/users", {{"search", ""}, {"limit", "100"}}, me.sid);
    const auto &users = answer.json["users"];
    // The caller is not in the answer, hence the one added: with 8 logins the list must hold 7
    // users.
    EXPECT_EQ(users.size() + 1, service.demoLogins().size());
    for (const auto &user : users) {
        ASSERT_TRUE(user["imageURL"].is_string()) << user.dump();
        EXPECT_EQ(client.fetch("/" + user["imageURL"].get<std::string>()).httpStatus, 200);
    }
}

TEST_F(ServiceDemoSeedTest, ChatsAreAMixOfKindsStatesAndTimes) {
    const auto chats = allChats(me, 50);
    int groups = 0, named = 0, unnamedGroups = 0, unread = 0, muted = 0, withPicture = 0;
    for (const auto &chat : chats) {
        const bool group = chat["type"] == 1;
        // A bool adds 0 or 1 here. A group goes into either named or unnamedGroups, so those two
        // add up to groups.
        groups += group;
        named += group && !chat["name"].get<std::string>().empty();
        unnamedGroups += group && chat["name"].get<std::string>().empty();
        unread += chat["unreadNotificationsCount"].get<int>() > 0;
        muted += chat["notificationStatus"] == 2;
        withPicture += chat["imageURL"].is_string();
    }
    EXPECT_GE(chats.size(), 12u);
    EXPECT_LE(chats.size(), 18u);
    EXPECT_GE(groups, 3);
    EXPECT_GE(static_cast<int>(chats.size()) - groups, 3);
    EXPECT_GE(named, 2);
    EXPECT_GE(unnamedGroups, 1);
    EXPECT_GE(unread, 3);
    EXPECT_EQ(muted, 1);
    EXPECT_GE(withPicture, 1);
}

TEST_F(ServiceDemoSeedTest, MessagesSpanTodayThisYearAndLastYearWithRichContent) {
    const int64_t now = std::time(nullptr);
    const int thisYear = yearOf(now);
    int total = 0, today = 0, earlierThisYear = 0, lastYear = 0;
    int images = 0, files = 0, quotes = 0, reactions = 0, notices = 0;
    for (const auto &chat : allChats(me, 50)) {
        const auto answer =
            client.get("/conversations/" + std::to_string(chat["id"].get<int64_t>()) + "/messages",
                       {{"limit", "200"}}, me.sid);
        for (const auto &m : answer.json["messages"]) {
            ++total;
            const int64_t sent = m["sentTimestamp"].get<int64_t>();
            // This means the last 24 hours, not the calendar day. The tallies can overlap: on 1
            // January a message sent the evening before counts both here and under lastYear.
            today += now - sent < 24 * 3600;
            earlierThisYear += yearOf(sent) == thisYear && now - sent >= 24 * 3600;
            lastYear += yearOf(sent) == thisYear - 1;
            for (const auto &a : m["attachments"]) {
                (a.contains("thumbnailURL") ? images : files)++;
            }
            quotes += m.contains("quotedMessage");
            // Adds the length of the list, so one message with three entries counts three times
            // towards the bound.
            reactions += static_cast<int>(m["replies"].size());
            notices += m.contains("action");
        }
    }
    EXPECT_GE(total, 200);
    EXPECT_GE(today, 10);
    EXPECT_GE(lastYear, 10);
    // Early in January "this year" is short; the demo then puts those messages into last year.
    EXPECT_GE(earlierThisYear + lastYear, 100);
    EXPECT_GE(images, 5);
    EXPECT_GE(files, 2);
    EXPECT_GE(quotes, 5);
    EXPECT_GE(reactions, 10);
    EXPECT_GE(notices, 2);
}

TEST_F(ServiceDemoSeedTest, FeedAndCalendarHaveSomethingForEveryone) {
    for (size_t i = 0; i < service.demoLogins().size(); ++i) {
        const auto &login = service.demoLogins()[i];
        const auto session = client.login(login.username, login.password);
        const std::string base = "/users/" + std::to_string(session.userId);
        const auto feed =
            client.get(base + "/notifications",
                       {{"projectRelated", "1"}, {"includeTasks", "1"}, {"limit", "50"}}, session.sid);
        // The tallies start again for each login, so a user without tasks or unread entries cannot
        // be covered by another user's.
        int unread = 0, read = 0, tasks = 0;
        for (const auto &n : feed.json["notifications"]) {
            (n["status"] == 0 ? unread : read)++;
            tasks += n.contains("task");
        }
        EXPECT_GE(unread, 1) << login.username;
        EXPECT_GE(read, 1) << login.username;
        EXPECT_GE(tasks, 1) << login.username;
        EXPECT_FALSE(client.get(base + "/events", {{"limit", "20"}}, session.sid).json["events"].empty())
            << login.username;
    }
}

} // namespace
