#include "IdleConnections.h"
#include "ServiceFixture.h"

#include <future>

namespace {

using ServiceConnectionsTest = ServiceFixture;

int64_t changeTime(const ServiceClient::Answer &answer) {
    return answer.json["lastNotificationChangeTimestamp"].get<int64_t>();
}

TEST_F(ServiceConnectionsTest, LoginSucceedsWhileAThousandIdleConnectionsAreOpen) {
    IdleConnections idle(service);
    ASSERT_EQ(idle.open(IdleConnections::Kind::tlsSilent, 300), 300);
    ASSERT_EQ(idle.open(IdleConnections::Kind::partialHead, 300), 300);
    ASSERT_EQ(idle.open(IdleConnections::Kind::tcpOnly, 400), 400);

    // None of them holds a thread: a new client is served at once (the benchmark times it).
    ServiceClient fresh(service);
    const auto &login = service.demoLogins().at(2);
    const auto answer = fresh.post("/login", {{"username", login.username}, {"password", login.password}});
    EXPECT_EQ(answer.code(), 0) << answer.body;
    EXPECT_EQ(fresh.get(own("/notifications/count"), {}, me.sid).code(), 0);
}

TEST_F(ServiceConnectionsTest, IdleConnectionsAreClosedAfterShortTimeouts) {
    IdleConnections withoutTls(service);
    IdleConnections withoutRequest(service);
    ASSERT_EQ(withoutTls.open(IdleConnections::Kind::tcpOnly, 3), 3);
    ASSERT_EQ(withoutRequest.open(IdleConnections::Kind::tlsSilent, 2), 2);
    ASSERT_EQ(withoutRequest.open(IdleConnections::Kind::partialHead, 2), 2);
    // The handshake has 5 s, the first request's head 10 s (a later one, or the wait for it, 15 s).
    EXPECT_EQ(withoutTls.closedWithin(std::chrono::seconds(9)), 3);
    EXPECT_EQ(withoutRequest.closedWithin(std::chrono::seconds(12)), 4);
}

TEST_F(ServiceConnectionsTest, OneUsersHeldPollsAreCapped) {
    const int64_t current = changeTime(client.get("/listen/notifications", {}, me.sid));
    ServiceProcess &svc = service;
    const auto poll = [&svc, sid = me.sid, current] {
        ServiceClient poller(svc);
        return poller.get("/listen/notifications", {{"lastNotificationTimestamp", std::to_string(current)}},
                          sid);
    };
    // Five may wait (the hold is 20 s here); each is surely parked before the next one starts.
    std::vector<std::future<ServiceClient::Answer>> held;
    for (int i = 0; i < 5; ++i) {
        held.push_back(std::async(std::launch::async, poll));
        ASSERT_EQ(held.back().wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    }
    // A sixth releases the oldest with the unchanged time and waits in its place.
    held.push_back(std::async(std::launch::async, poll));
    ASSERT_EQ(held.front().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const auto released = held.front().get();
    EXPECT_EQ(released.code(), 0) << released.body;
    EXPECT_EQ(changeTime(released), current);
    for (size_t i = 1; i < held.size(); ++i) {
        EXPECT_EQ(held[i].wait_for(std::chrono::milliseconds(100)), std::future_status::timeout) << i;
    }
    // The cap is per user: another user's poll waits beside them.
    auto other = std::async(std::launch::async, [&svc, sid = peer.sid] {
        ServiceClient poller(svc);
        const int64_t since = changeTime(poller.get("/listen/notifications", {}, sid));
        return poller.get("/listen/notifications", {{"lastNotificationTimestamp", std::to_string(since)}},
                          sid);
    });
    EXPECT_EQ(other.wait_for(std::chrono::milliseconds(500)), std::future_status::timeout);
    for (size_t i = 1; i < held.size(); ++i) {
        EXPECT_EQ(held[i].wait_for(std::chrono::milliseconds(0)), std::future_status::timeout) << i;
    }

    // One change releases the rest of them, and the other user's poll too.
    postMessage(peer, directChat(peer, me.userId)["id"].get<int64_t>(), {{"text", "wake up"}});
    for (size_t i = 1; i < held.size(); ++i) {
        ASSERT_EQ(held[i].wait_for(std::chrono::seconds(10)), std::future_status::ready) << i;
        EXPECT_GT(changeTime(held[i].get()), current);
    }
    ASSERT_EQ(other.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(other.get().code(), 0);
}

} // namespace
