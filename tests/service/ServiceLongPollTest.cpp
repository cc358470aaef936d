/*
 * Checks when the notification listen call answers: at once for a missing or older timestamp,
 * after a change that concerns the user, or when the hold runs out. The tests first read the
 * current change time and then hand a time back as the last one known; if it is still current, the
 * service holds the request. Held polls run in a second thread, so that the test thread can cause
 * changes meanwhile.
 */
#include "ServiceFixture.h"

#include <future>

namespace {

using ServiceLongPollTest = ServiceFixture;

int64_t changeTime(const ServiceClient::Answer &answer) {
    return answer.json["lastNotificationChangeTimestamp"].get<int64_t>();
}

TEST_F(ServiceLongPollTest, AnswersAtOnceWithoutTimestampOrWithAnOlderOne) {
    const auto first = client.get("/listen/notifications", {}, me.sid);
    ASSERT_EQ(first.code(), 0) << first.body;
    const int64_t current = changeTime(first);
    EXPECT_GT(current, 0);
    // The client starts with 0: anything newer answers at once (the hold is 20 s here).
    const auto stale = client.get("/listen/notifications", {{"lastNotificationTimestamp", "0"}}, me.sid);
    EXPECT_EQ(changeTime(stale), current);
    EXPECT_EQ(client.get("/listen/notifications", {{"lastNotificationTimestamp", "x"}}, me.sid).code(), 1100);
}

TEST_F(ServiceLongPollTest, HeldPollIsReleasedByAnotherUsersPost) {
    const int64_t current = changeTime(client.get("/listen/notifications", {}, me.sid));
    const int64_t chatId = directChat(peer, me.userId)["id"].get<int64_t>();
    // The poller gets its own client and a copy of the sid in its thread; only the service object
    // is shared, by reference.
    ServiceProcess &svc = service;
    auto held = std::async(std::launch::async, [&svc, sid = me.sid, current] {
        ServiceClient poller(svc);
        return poller.get("/listen/notifications", {{"lastNotificationTimestamp", std::to_string(current)}},
                          sid);
    });
    // Timeout is the wanted result: after 700 ms the request is still open.
    EXPECT_EQ(held.wait_for(std::chrono::milliseconds(700)), std::future_status::timeout)
        << "the poll is held";

    postMessage(peer, chatId, {{"text", "wake up"}});
    // Ten seconds is half the hold, so an answer within it cannot come from the hold running out.
    ASSERT_EQ(held.wait_for(std::chrono::seconds(10)), std::future_status::ready)
        << "released by the change, long before the 20 s hold";
    const auto answer = held.get();
    EXPECT_EQ(answer.code(), 0);
    EXPECT_GT(changeTime(answer), current);
}

TEST_F(ServiceLongPollTest, ChangesOfOtherUsersDoNotReleaseMyPoll) {
    const int64_t current = changeTime(client.get("/listen/notifications", {}, me.sid));
    ServiceProcess &svc = service;
    auto held = std::async(std::launch::async, [&svc, sid = me.sid, current] {
        ServiceClient poller(svc);
        return poller.get("/listen/notifications", {{"lastNotificationTimestamp", std::to_string(current)}},
                          sid);
    });
    // A chat between two others changes nothing for me.
    const auto third = service.demoLogins().at(2);
    // A third user is needed because me and peer share a chat, and a post there would release the
    // poll.
    const auto session = client.login(third.username, third.password);
    const auto created = client.post(
        "/conversations", {{"type", "2"}, {"userIDs[0]", std::to_string(peer.userId)}}, session.sid);
    const int64_t theirChat = created.json["conversation"]["id"].get<int64_t>();
    postMessage(peer, theirChat, {{"text", "just between us"}});
    EXPECT_EQ(held.wait_for(std::chrono::milliseconds(700)), std::future_status::timeout);
    // Marking my own chat read is a change of mine and ends the wait.
    client.post("/notifications",
                {{"conversationID", std::to_string(directChat(me, peer.userId)["id"].get<int64_t>())}},
                me.sid);
    ASSERT_EQ(held.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_GT(changeTime(held.get()), current);
}

TEST_F(ServiceLongPollTest, TwoChangesWithinOneSecondAreBothSeen) {
    const int64_t chatId = directChat(peer, me.userId)["id"].get<int64_t>();
    postMessage(peer, chatId, {{"text", "first"}});
    // The change time must grow with each post even if both fall in the same second; otherwise a
    // client that already knows afterFirst would be held although a second message is there.
    const int64_t afterFirst = changeTime(client.get("/listen/notifications", {}, me.sid));
    postMessage(peer, chatId, {{"text", "second"}});
    const auto answer = client.get("/listen/notifications",
                                   {{"lastNotificationTimestamp", std::to_string(afterFirst)}}, me.sid);
    EXPECT_GT(changeTime(answer), afterFirst);
}

TEST(ServicePollHoldTest, HeldPollEndsAfterTheHoldWithTheSameTime) {
    // A service of its own with a 1 s hold keeps this short; the fixture's would take 20 s.
    ServiceProcess service{{"--seed", "demo", "--poll-hold", "1"}};
    ServiceClient client{service};
    const auto login = service.demoLogins().at(0);
    const auto session = client.login(login.username, login.password);
    const int64_t current = changeTime(client.get("/listen/notifications", {}, session.sid));
    const auto answer = client.get("/listen/notifications",
                                   {{"lastNotificationTimestamp", std::to_string(current)}}, session.sid);
    // Running out is not an error: the code is 0, and the unchanged time says that nothing is new.
    EXPECT_EQ(answer.code(), 0);
    EXPECT_EQ(changeTime(answer), current);
}

} // namespace
