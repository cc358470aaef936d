// Many clients at once: held polls, posts and logins of several users on the service's worker
// threads at the same time. Under the thread sanitizer build (scripts/sanitize) this is where
// races in the service show.
#include "ServiceFixture.h"

#include <atomic>
#include <future>

namespace {

using ServiceConcurrencyTest = ServiceFixture;

TEST_F(ServiceConcurrencyTest, PollsPostsAndLoginsRunSideBySide) {
    const int64_t chatId = directChat(me, peer.userId)["id"].get<int64_t>();
    const auto &logins = service.demoLogins();
    ServiceProcess &svc = service;
    constexpr int rounds = 5;
    std::atomic<int> pollersDone = 0;
    std::vector<std::future<int>> workers;

    // Held polls of both members, each released by one of the posts below.
    for (const auto &sid : {me.sid, peer.sid}) {
        workers.push_back(std::async(std::launch::async, [&svc, &pollersDone, sid] {
            ServiceClient poller(svc);
            int failures = 0;
            int64_t seen = 0;
            for (int i = 0; i < rounds; ++i) {
                const auto answer = poller.get("/listen/notifications",
                                               {{"lastNotificationTimestamp", std::to_string(seen)}}, sid);
                if (answer.code() != 0)
                    ++failures;
                else
                    seen = answer.json["lastNotificationChangeTimestamp"].get<int64_t>();
            }
            ++pollersDone;
            return failures;
        }));
    }
    // Posts from both sides of the chat, and a read of it in between, until the polls have seen
    // enough changes.
    for (const auto &sid : {me.sid, peer.sid}) {
        workers.push_back(std::async(std::launch::async, [&svc, &pollersDone, sid, chatId] {
            ServiceClient writer(svc);
            int failures = 0;
            for (int i = 0; i < 200 && pollersDone < 2; ++i) {
                const auto path = "/conversations/" + std::to_string(chatId) + "/messages";
                if (writer.post(path, {{"text", "message " + std::to_string(i)}}, sid).code() != 0)
                    ++failures;
                if (writer.get(path, {{"limit", "5"}}, sid).code() != 0)
                    ++failures;
            }
            return failures;
        }));
    }
    // Logins of every demo user, one of them with a wrong password.
    for (std::size_t user = 0; user < logins.size(); ++user) {
        workers.push_back(std::async(std::launch::async, [&svc, &logins, user] {
            ServiceClient signer(svc);
            const bool wrong = user == 0;
            const auto answer =
                signer.post("/login", {{"username", logins[user].username},
                                       {"password", wrong ? "not the password" : logins[user].password}});
            return answer.code() == (wrong ? 1113 : 0) ? 0 : 1;
        }));
    }

    int failures = 0;
    for (auto &worker : workers) {
        ASSERT_EQ(worker.wait_for(std::chrono::seconds(120)), std::future_status::ready);
        failures += worker.get();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(service.isRunning());
}

} // namespace
