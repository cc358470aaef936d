#include "ProcessStats.h"
#include "RawTlsConnection.h"
#include "ServiceClient.h"
#include "ServiceProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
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

namespace {

class ServiceLoginRaceTest : public ServiceLoginBackoffTest {
protected:
    // A login sent over a connection of its own from `source`, one of the loopback addresses.
    ServiceClient::Answer loginFrom(const std::string &source, const std::string &username,
                                    const std::string &password) {
        RawTlsConnection connection(service, source);
        const std::string body = "username=" + ServiceClient::encode(username) +
                                 "&password=" + ServiceClient::encode(password) + "&markupMode=none&";
        connection.write(
            "POST /v3/login HTTP/1.1\r\nHost: x\r\nConnection: close\r\nX-TV-API-KEY: " + service.apiKey() +
            "\r\nX-XSRF-TOKEN: t\r\nCookie: XSRF-TOKEN=t\r\n"
            "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body);
        const std::string received = connection.readUntilClosed(std::chrono::seconds(30));
        ServiceClient::Answer answer;
        const size_t start = received.find("\r\n\r\n");
        if (start != std::string::npos) {
            answer.httpStatus = std::stoi(received.substr(9, 3));
            answer.body = received.substr(start + 4);
            answer.json = nlohmann::json::parse(answer.body, nullptr, false);
        }
        return answer;
    }
    static bool wasChecked(const ServiceClient::Answer &answer) {
        return answer.code() == 1113 &&
               answer.json["status"]["message"].get<std::string>().find("try again") == std::string::npos;
    }
};

TEST_F(ServiceLoginRaceTest, ParallelWrongPasswordsGetNoMoreChecksThanInARow) {
    const auto &user = service.demoLogins().at(0);
    ServiceProcess &svc = service;
    std::atomic<int> ready = 0;
    std::vector<std::future<ServiceClient::Answer>> guesses;
    for (int i = 0; i < 64; ++i) {
        guesses.push_back(std::async(std::launch::async, [&svc, &ready, &user, i] {
            ServiceClient guesser(svc);
            guesser.get("/latestVersion"); // connected and ready before the burst
            ++ready;
            while (ready < 64) {
                std::this_thread::yield();
            }
            return guesser.post("/login",
                                {{"username", user.username}, {"password", "guess-" + std::to_string(i)}});
        }));
    }
    int checked = 0;
    for (auto &guess : guesses) {
        const auto answer = guess.get();
        ASSERT_EQ(answer.code(), 1113) << answer.body;
        checked += wasChecked(answer) ? 1 : 0;
    }
    std::cout << checked << " of 64 parallel wrong passwords were checked\n";
    EXPECT_LE(checked, 5);
    EXPECT_GE(checked, 1);

    // The owner, from an address that never failed on the name, is checked after a short wait.
    auto owner = loginFrom("127.0.0.2", user.username, user.password);
    if (owner.code() != 0) {
        ASSERT_EQ(owner.code(), 1113) << owner.body;
        ASSERT_TRUE(retryAfter(owner)) << owner.body;
        EXPECT_LE(*retryAfter(owner), 2);
        waitFor(owner);
        owner = loginFrom("127.0.0.2", user.username, user.password);
    }
    EXPECT_EQ(owner.code(), 0) << owner.body;
}

// Names of 60 KiB from many addresses: the throttle keeps a digest of each, not the name.
TEST_F(ServiceLoginRaceTest, LongNamesCostAFewBytesEach) {
    const size_t before = ProcessStats::residentBytes(service.pid());
    std::vector<std::future<int>> senders;
    for (int address = 0; address < 8; ++address) {
        senders.push_back(std::async(std::launch::async, [this, address] {
            int failures = 0;
            // Six addresses each, 20 failures from each: within every address's free failures.
            for (int i = 0; i < 120; ++i) {
                const std::string source =
                    "127.0." + std::to_string(address + 10) + "." + std::to_string(i / 20 + 1);
                const std::string name =
                    std::to_string(address) + "-" + std::to_string(i) + std::string(60 * 1024, 'n');
                failures += loginFrom(source, name, "secret").code() == 1113 ? 1 : 0;
            }
            return failures;
        }));
    }
    int failures = 0;
    for (auto &sender : senders) {
        failures += sender.get();
    }
    const double grown =
        ProcessStats::mebibytes(ProcessStats::residentBytes(service.pid())) - ProcessStats::mebibytes(before);
    std::cout << failures << " failed logins with names of 60 KiB; the service grew by " << grown << " MiB\n";
    EXPECT_EQ(failures, 960);
    // Kept whole, the names alone would take 56 MiB.
    EXPECT_LT(grown, 24.0);
}

} // namespace
