#include "ServiceClient.h"
#include "ServiceProcess.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class ServiceLoginBackoffTest : public ::testing::Test {
protected:
    ServiceClient::Answer login(const std::string &username, const std::string &password) {
        return client.post("/login", {{"username", username}, {"password", password}});
    }
    static std::optional<int64_t> retryAfter(const ServiceClient::Answer &answer) {
        const auto &status = answer.json["status"];
        return status.contains("retryAfter") ? std::optional(status["retryAfter"].get<int64_t>())
                                             : std::nullopt;
    }
    // Waits out what the last refusal asked for.
    static void waitFor(const ServiceClient::Answer &refusal) {
        std::this_thread::sleep_for(std::chrono::seconds(retryAfter(refusal).value_or(0)) +
                                    std::chrono::milliseconds(100));
    }

    ServiceProcess service{{"--seed", "demo"}};
    ServiceClient client{service};
};

TEST_F(ServiceLoginBackoffTest, FiftyWrongGuessesAreSlowedAndTheRightPasswordWorksAfterTheWait) {
    const auto &user = service.demoLogins().at(0);
    int refusedUnchecked = 0;
    ServiceClient::Answer last;
    for (int guess = 0; guess < 50; ++guess) {
        last = login(user.username, "guess-" + std::to_string(guess));
        ASSERT_EQ(last.code(), 1113) << last.body;
        // From the fifth failure on, every answer says how long to wait; guesses made meanwhile
        // are not even checked.
        EXPECT_EQ(retryAfter(last).has_value(), guess >= 4) << "guess " << guess << ": " << last.body;
        refusedUnchecked +=
            last.json["status"]["message"].get<std::string>().find("try again") != std::string::npos;
    }
    EXPECT_GE(refusedUnchecked, 40);
    EXPECT_EQ(last.httpStatus, 403);

    // During the wait even the right password is refused; after it, it works.
    const auto early = login(user.username, user.password);
    ASSERT_EQ(early.code(), 1113) << early.body;
    ASSERT_TRUE(retryAfter(early));
    EXPECT_LE(*retryAfter(early), 4);
    waitFor(early);
    EXPECT_EQ(login(user.username, user.password).code(), 0);
    // Success forgets the failures: the next wrong guess is checked again without a wait.
    EXPECT_FALSE(retryAfter(login(user.username, "wrong again")));
}

TEST_F(ServiceLoginBackoffTest, ManyNamesFromOneAddressAreSlowedToo) {
    ServiceClient::Answer last;
    for (int name = 0; name < 20; ++name) {
        last = login("nobody-" + std::to_string(name), "secret");
        ASSERT_EQ(last.code(), 1113);
    }
    ASSERT_TRUE(retryAfter(last)) << "the twentieth failure from this address starts a wait";
    const auto &user = service.demoLogins().at(1);
    const auto blocked = login(user.username, user.password);
    EXPECT_EQ(blocked.code(), 1113) << "the address waits, whatever the name";
    waitFor(blocked);
    EXPECT_EQ(login(user.username, user.password).code(), 0);
}

} // namespace
