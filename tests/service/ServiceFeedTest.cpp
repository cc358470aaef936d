/*
 * Tests a user's notification feed and event list: paging, counting, and the increments a client
 * asks for to catch up. The increment tests share one pattern: take requestTimestamp from a first
 * answer, change something through a service hook, then ask for what changed later than that time.
 * The same time is used again after a deletion, so the answer must then show the removal instead
 * of the item. The reads go through small helpers that fill in the usual parameters for the user
 * called me.
 */
#include "ServiceFixture.h"

#include <set>

namespace {

int64_t idOf(const nlohmann::json &value) {
    return value["id"].get<int64_t>();
}

class ServiceFeedTest : public ServiceFixture {
protected:
    // Puts the caller's parameters after two defaults that are always sent. A test that needs the
    // feed without tasks therefore has to call the client itself.
    nlohmann::json notifications(const ParamList &extra) {
        ParamList params = {{"projectRelated", "1"}, {"includeTasks", "1"}};
        params.insert(params.end(), extra.begin(), extra.end());
        const auto answer = client.get(own("/notifications"), params, me.sid);
        EXPECT_EQ(answer.code(), 0) << answer.body;
        return answer.json;
    }
    // Counts unread notifications only, since status 0 is always sent. For a total over both
    // states, ask the client directly.
    int64_t count(const ParamList &extra) {
        ParamList params = {{"projectRelated", "1"}, {"includeTasks", "1"}, {"status", "0"}};
        params.insert(params.end(), extra.begin(), extra.end());
        return client.get(own("/notifications/count"), params, me.sid).json["count"].get<int64_t>();
    }
    nlohmann::json events(const ParamList &params) {
        const auto answer = client.get(own("/events"), params, me.sid);
        EXPECT_EQ(answer.code(), 0) << answer.body;
        return answer.json;
    }
};

// Reads the whole feed page by page, in the order asked for.
std::vector<nlohmann::json> readAll(const std::function<nlohmann::json(const ParamList &)> &fetch,
                                    bool byStatus) {
    std::vector<nlohmann::json> all;
    ParamList paging = {{"limit", "5"}};
    // Reading normally ends at the first empty page. The guard ends it after 50 pages of 5, or 250
    // notifications, so a cursor that never advances fails the checks in the caller instead of
    // looping forever.
    for (int guard = 0; guard < 50; ++guard) {
        ParamList params = paging;
        if (byStatus) {
            params.emplace_back("orderByStatus", "1");
        }
        // The array is copied out, because the object that fetch returns is gone at the end of
        // this statement, while last below refers into page.
        const auto page = fetch(params)["notifications"];
        if (page.empty()) {
            break;
        }
        all.insert(all.end(), page.begin(), page.end());
        const auto &last = page.back();
        // The next page starts after the last entry read. The id goes with the time because
        // several notifications can share a creation time, and a page may end between two of them.
        paging = {{"olderThanTimestamp", std::to_string(last["creationTimestamp"].get<int64_t>())},
                  {"olderThanID", std::to_string(idOf(last))},
                  {"limit", "5"}};
        // With unread ones first, the times start again at the newest when the read ones begin.
        // Time and id alone would not tell in which of the two parts the page ended, so the status
        // is sent too.
        if (byStatus) {
            paging.emplace_back("statusForOrder", std::to_string(last["status"].get<int>()));
        }
    }
    return all;
}

TEST_F(ServiceFeedTest, PagesKeepTheirOrderWithAndWithoutUnreadFirst) {
    const auto fetch = [this](const ParamList &p) { return notifications(p); };
    for (const bool byStatus : {false, true}) {
        const auto all = readAll(fetch, byStatus);
        std::set<int64_t> ids;
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_TRUE(ids.insert(idOf(all[i])).second) << "no notification twice";
            EXPECT_FALSE(all[i]["type"].get<int>() >= 1001 && all[i]["type"].get<int>() <= 1098);
            if (i == 0) {
                continue;
            }
            const auto key = [byStatus](const nlohmann::json &n) {
                // Larger keys come first. The status is negated so that unread wins over read:
                // status 0 at time 100 gives (0, 100, id), which is greater than (-1, 900, id) for
                // status 1 at time 900. Without that order the first part is 0 for both and the
                // time decides.
                return std::make_tuple(byStatus ? -n["status"].get<int>() : 0,
                                       n["creationTimestamp"].get<int64_t>(), n["id"].get<int64_t>());
            };
            // The comparison is strict, so entries with equal times must still come in falling
            // order of id.
            EXPECT_GT(key(all[i - 1]), key(all[i]))
                << (byStatus ? "unread first" : "newest first") << " at " << i;
        }
        // Asked without a status, so read and unread ones both count. Together with the check for
        // repeated ids, an equal size shows that paging skipped nothing.
        const auto total =
            client.get(own("/notifications/count"), {{"projectRelated", "1"}, {"includeTasks", "1"}}, me.sid);
        EXPECT_EQ(all.size(), total.json["count"].get<size_t>()) << "every notification once";
    }
}

TEST_F(ServiceFeedTest, TasksAndMessagesHaveTheirShapes) {
    const auto all = notifications({{"limit", "100"}})["notifications"];
    int tasks = 0;
    for (const auto &n : all) {
        EXPECT_TRUE(n["creator"]["id"].is_number_integer());
        if (n.contains("task")) {
            ++tasks;
            EXPECT_FALSE(n["task"]["title"].get<std::string>().empty());
            EXPECT_TRUE(n["mainMessageID"].is_number_integer());
        } else {
            EXPECT_TRUE(n["message"]["id"].is_number_integer()) << n.dump();
        }
    }
    EXPECT_GT(tasks, 0);
    // Leaves out includeTasks, which the helper would have added.
    const auto withoutTasks =
        client.get(own("/notifications"), {{"projectRelated", "1"}, {"limit", "100"}}, me.sid);
    for (const auto &n : withoutTasks.json["notifications"]) {
        EXPECT_FALSE(n.contains("task"));
    }
}

TEST_F(ServiceFeedTest, GroupedCountCountsEachThingOnce) {
    const auto all = notifications({{"limit", "100"}})["notifications"];
    std::set<std::string> groups;
    int64_t unread = 0;
    for (const auto &n : all) {
        if (n["status"] == 0) {
            ++unread;
            // Two unread notifications belong together when both ids match: three with 7 and 12
            // all give "7_12" and count once. Using dump also gives a usable key when a value is
            // null.
            groups.insert(n["listenerMessageID"].dump() + "_" + n["refObjectID"].dump());
        }
    }
    // The tally above comes from one page of 100, so this holds only while the user's unread
    // notifications fit into it.
    EXPECT_EQ(count({}), unread);
    EXPECT_EQ(count({{"grouped", "1"}}), static_cast<int64_t>(groups.size()));
    EXPECT_LT(count({{"grouped", "1"}}), unread) << "the demo has notifications that group";
}

TEST_F(ServiceFeedTest, IncrementsBringNewPostsAndRemovalSignals) {
    const auto first = notifications({{"limit", "20"}});
    // The time comes from the service's answer, not from the test's clock, so a difference between
    // clocks cannot hide the change.
    const std::string since = std::to_string(first["requestTimestamp"].get<int64_t>());
    const auto posted = client.hook("notify", {{"userID", std::to_string(me.userId)},
                                               {"creatorID", std::to_string(peer.userId)},
                                               {"subject", "Fresh"},
                                               {"text", "Something new"}});
    ASSERT_EQ(posted.code(), 0) << posted.body;
    const int64_t messageId = posted.json["messageID"].get<int64_t>();

    auto increment =
        notifications({{"changedLaterThanTimestamp", since}, {"includeHidden", "1"}})["notifications"];
    ASSERT_EQ(increment.size(), 1u) << increment.dump();
    EXPECT_EQ(increment[0]["status"], 0);
    EXPECT_EQ(increment[0]["message"]["id"], messageId);
    EXPECT_EQ(increment[0]["message"]["subject"], "Fresh");

    ASSERT_EQ(client.hook("delete-message", {{"id", std::to_string(messageId)}}).code(), 0);
    increment =
        notifications({{"changedLaterThanTimestamp", since}, {"includeHidden", "1"}})["notifications"];
    bool signalled = false;
    for (const auto &n : increment) {
        // An entry without a message counts as id 0, so removal signals, which name the post in
        // notificationMessageID, pass this check.
        EXPECT_NE(n.contains("message") ? n["message"]["id"].get<int64_t>() : 0, messageId)
            << "the post is gone";
        signalled = signalled || (n["type"] == 1002 && n["notificationMessageID"] == messageId);
    }
    EXPECT_TRUE(signalled) << increment.dump();
    // Signals stay hidden unless asked for.
    for (const auto &n : notifications({{"changedLaterThanTimestamp", since}})["notifications"]) {
        EXPECT_NE(n["type"], 1002);
    }
}

TEST_F(ServiceFeedTest, AnIncrementBringsEveryChangeHoweverMany) {
    const std::string since =
        std::to_string(notifications({{"limit", "1"}})["requestTimestamp"].get<int64_t>());
    // One hook call creates 1500 notifications. The increment below sends no limit, so it must
    // bring them all in a single answer.
    const auto posted = client.hook("notify", {{"userID", std::to_string(me.userId)},
                                               {"creatorID", std::to_string(peer.userId)},
                                               {"subject", "While you were away"},
                                               {"count", "1500"}});
    ASSERT_EQ(posted.code(), 0) << posted.body;
    const auto increment =
        notifications({{"changedLaterThanTimestamp", since}, {"includeHidden", "1"}})["notifications"];
    // Collects ids rather than counting rows, so that repeated rows cannot make up for missing
    // ones.
    std::set<int64_t> ids;
    for (const auto &n : increment) {
        ids.insert(idOf(n));
    }
    EXPECT_EQ(ids.size(), 1500u);
}

TEST_F(ServiceFeedTest, EventsListUpcomingAndRunningOnesAndReportRemovals) {
    const auto answer = events({{"limit", "20"}});
    const int64_t now = answer["requestTimestamp"].get<int64_t>();
    bool running = false, fresh = false;
    int64_t previousStart = 0;
    for (const auto &e : answer["events"]) {
        const int64_t start = e["startTimestamp"].get<int64_t>();
        // An event without an end is taken to end when it starts. It can therefore never count as
        // running below, which needs a start before now and an end after it.
        const int64_t end = e.contains("endTimestamp") ? e["endTimestamp"].get<int64_t>() : start;
        EXPECT_GE(end, now) << "past events are left out: " << e["title"];
        EXPECT_NE(e["userStatus"], 4) << "declined events need includeDeclined";
        EXPECT_GE(start, previousStart) << "earliest first";
        previousStart = start;
        running = running || (start < now && end > now);
        // The same status that the newly created event has further down.
        fresh = fresh || e["userStatus"] == 1;
        EXPECT_TRUE(e["creator"]["id"].is_number_integer());
    }
    EXPECT_TRUE(running);
    EXPECT_TRUE(fresh);

    const std::string since = std::to_string(now);
    // Starts an hour after now and has no end, which is why endTimestamp must be absent from the
    // increment.
    const auto created = client.hook("event", {{"creatorID", std::to_string(peer.userId)},
                                               {"userIDs[0]", std::to_string(me.userId)},
                                               {"title", "Pop-up meeting"},
                                               {"startTimestamp", std::to_string(now + 3600)}});
    const int64_t eventId = created.json["eventID"].get<int64_t>();
    auto increment = events({{"changedLaterThanTimestamp", since}, {"includeDeclined", "1"}})["events"];
    ASSERT_EQ(increment.size(), 1u);
    EXPECT_EQ(increment[0]["userStatus"], 1);
    EXPECT_FALSE(increment[0].contains("endTimestamp"));

    ASSERT_EQ(client.hook("delete-event", {{"id", std::to_string(eventId)}}).code(), 0);
    // Asks from the same time as before. The event was both created and deleted since then, yet it
    // must come back once, in its last state.
    increment = events({{"changedLaterThanTimestamp", since}, {"includeDeclined", "1"}})["events"];
    ASSERT_EQ(increment.size(), 1u);
    EXPECT_EQ(increment[0]["userStatus"], 6);
    for (const auto &e : events({{"limit", "20"}})["events"]) {
        EXPECT_NE(idOf(e), eventId);
    }
}

} // namespace
