/*
 * Runs service processes and checks who is let in: the API key, token and session of a request,
 * login and logout, the end of sessions, and the numbers accepted at start. Most tests share a
 * fixture that starts a service with the demo team; a test logs in through the client and then
 * passes the returned sid with its calls. Refusals are told apart by the code in the answer: 1010
 * for the key, 1011 for the token, 1012 for the session, 1101 for another user's data and 1113 for
 * a failed login. Tests of start options launch their own process, because the options are given
 * at launch.
 */
#include "ServiceClient.h"
#include "ServiceProcess.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A service with the demo team; the first demo user signs in.
class ServiceAuthTest : public ::testing::Test {
protected:
    // The order of these members matters: the client and the first login are both initialized from
    // the running service, so it must be declared before them.
    ServiceProcess service{{"--seed", "demo", "--test-hooks"}};
    ServiceClient client{service};
    ServiceProcess::DemoLogin first = service.demoLogins().at(0);
};

// One row of the header table: how to alter a correct set of headers, and the answer expected for
// it. A code of 0 with status 200 marks a row that must be accepted.
struct RefusedCase {
    const char *name;
    std::function<httplib::Headers(const httplib::Headers &)> change;
    int code;
    int httpStatus;
};

TEST_F(ServiceAuthTest, RequestsWithoutTheRightKeyTokenOrSessionAreRefused) {
    const auto session = client.login(first.username, first.password);
    // Works on its own copy of the headers. erase() drops every line of that name, and an empty
    // value leaves it at that, which is how the rows without a key, token or session are made.
    const auto replace = [](httplib::Headers headers, const std::string &name, const std::string &value) {
        headers.erase(name);
        if (!value.empty()) {
            headers.emplace(name, value);
        }
        return headers;
    };
    // The cookie rows below build their own cookie from this token. The accepted ones rely on
    // later standardHeaders() calls of the same client sending the same token in the header.
    const std::string token = client.standardHeaders(session.sid).find("X-XSRF-TOKEN")->second;
    const std::vector<RefusedCase> cases = {
        {"wrong API key",
         [&](auto h) { return replace(h, "X-TV-API-KEY", "0123456789abcdef0123456789abcdef"); }, 1010, 403},
        {"no API key", [&](auto h) { return replace(h, "X-TV-API-KEY", ""); }, 1010, 403},
        {"token differs from cookie", [&](auto h) { return replace(h, "X-XSRF-TOKEN", "0.123"); }, 1011, 403},
        {"no token cookie", [&](auto h) { return replace(h, "Cookie", "other=1"); }, 1011, 403},
        {"no token header", [&](auto h) { return replace(h, "X-XSRF-TOKEN", ""); }, 1011, 403},
        {"no session", [&](auto h) { return replace(h, "X-TV-SESSION", ""); }, 1012, 403},
        {"unknown session", [&](auto h) { return replace(h, "X-TV-SESSION", std::string(64, 'a')); }, 1012,
         403},
        {"token cookie with an empty name", [&](auto h) { return replace(h, "Cookie", "=" + token); }, 1011,
         403},
        {"token among other cookies",
         [&](auto h) { return replace(h, "Cookie", "a=1;; XSRF-TOKEN=" + token + " ;b=2"); }, 0, 200},
        {"token cookie on a second line",
         [&](auto h) {
             h = replace(h, "Cookie", "other=1");
             // The headers are a multimap, so emplace() adds a second Cookie line beside "other=1"
             // instead of replacing it. The token must be found on either line.
             h.emplace("Cookie", "XSRF-TOKEN=" + token);
             return h;
         },
         0, 200},
        {"right headers", [&](auto h) { return h; }, 0, 200},
    };
    for (const auto &c : cases) {
        // Each row starts from fresh, correct headers, so the one change it makes is the only
        // reason for a refusal.
        const auto answer = client.send("GET", "/users/" + std::to_string(session.userId) + "/conversations",
                                        {{"limit", "20"}}, c.change(client.standardHeaders(session.sid)));
        EXPECT_EQ(answer.code(), c.code) << c.name << ": " << answer.body;
        EXPECT_EQ(answer.httpStatus, c.httpStatus) << c.name;
        // A refused request must not carry the list next to its error code.
        EXPECT_EQ(answer.has("conversations"), c.code == 0) << c.name;
    }
}

// An unknown name and a wrong password must give the same code, so the code does not tell which
// user names exist.
TEST_F(ServiceAuthTest, LoginAcceptsOnlyTheRightPassword) {
    const struct {
        std::string username;
        std::string password;
        int code;
    } cases[] = {
        {first.username, first.password, 0},
        {first.username, first.password + "x", 1113},
        {first.username, "", 1113},
        {"nobody", first.password, 1113},
        {"", "", 1113},
    };
    for (const auto &c : cases) {
        const auto answer = client.post("/login", {{"username", c.username}, {"password", c.password}});
        EXPECT_EQ(answer.code(), c.code) << c.username << ": " << answer.body;
        EXPECT_EQ(answer.has("login"), c.code == 0);
    }
    // A login without any credentials (only "markupMode") is refused the same way.
    EXPECT_EQ(client.post("/login").code(), 1113);
}

TEST_F(ServiceAuthTest, LoginAnswersWithSessionAndOwnUser) {
    const auto answer = client.post("/login", {{"username", first.username}, {"password", first.password}});
    ASSERT_EQ(answer.code(), 0) << answer.body;
    const auto &login = answer.json["login"];
    // The "unknown session" row above uses 64 characters too, so that value has the length of a
    // real sid and is refused for being unknown.
    EXPECT_EQ(login["sid"].get<std::string>().size(), 64u);
    EXPECT_TRUE(login["user"]["id"].is_number_integer());
    EXPECT_FALSE(login["user"]["displayName"].get<std::string>().empty());
    EXPECT_TRUE(answer.json["requestTimestamp"].is_number_integer());
    // Two logins give two independent sessions.
    const auto again = client.post("/login", {{"username", first.username}, {"password", first.password}});
    EXPECT_NE(again.json["login"]["sid"], login["sid"]);
}

TEST_F(ServiceAuthTest, ExpiredSessionsAreRefusedUntilTheNextLogin) {
    const auto session = client.login(first.username, first.password);
    const std::string path = "/users/" + std::to_string(session.userId) + "/notifications/count";
    // Shows that the session works before the hook runs; otherwise the 1012 below could have
    // another cause.
    ASSERT_EQ(client.get(path, {}, session.sid).code(), 0);
    ASSERT_EQ(client.hook("expire-sessions").code(), 0);
    EXPECT_EQ(client.get(path, {}, session.sid).code(), 1012);
    const auto renewed = client.login(first.username, first.password);
    EXPECT_EQ(client.get(path, {}, renewed.sid).code(), 0);
    // A new login gives a new session and does not bring the expired one back.
    EXPECT_EQ(client.get(path, {}, session.sid).code(), 1012);
}

TEST_F(ServiceAuthTest, LogoutEndsTheNamedSessionOnly) {
    const auto one = client.login(first.username, first.password);
    const auto two = client.login(first.username, first.password);
    const std::string path = "/users/" + std::to_string(one.userId) + "/notifications/count";
    // The client's own logout carries no session: it succeeds and ends nothing.
    EXPECT_EQ(client.get("/logout").code(), 0);
    // Still valid, because the logout above named no session. The next logout passes the sid and
    // ends this one.
    EXPECT_EQ(client.get(path, {}, one.sid).code(), 0);
    EXPECT_EQ(client.get("/logout", {}, one.sid).code(), 0);
    EXPECT_EQ(client.get(path, {}, one.sid).code(), 1012);
    // The second session belongs to the same user, so ending sessions by user instead of by sid
    // would fail here.
    EXPECT_EQ(client.get(path, {}, two.sid).code(), 0);
}

// The caller's session is valid, so the expected code is 1101 and not 1012: the user id in the
// path has to match the owner of the session.
TEST_F(ServiceAuthTest, AnotherUsersListsAreRefused) {
    const auto session = client.login(first.username, first.password);
    const auto other = service.demoLogins().at(1);
    const auto otherSession = client.login(other.username, other.password);
    for (const std::string list : {"/conversations", "/notifications", "/notifications/count", "/events"}) {
        const auto answer =
            client.get("/users/" + std::to_string(otherSession.userId) + list, {}, session.sid);
        EXPECT_EQ(answer.code(), 1101) << list;
    }
}

TEST(ServiceSessionLifetimeTest, SessionsEndAfterTheConfiguredLifetime) {
    ServiceProcess service{{"--seed", "demo", "--session-lifetime", "1"}};
    ServiceClient client{service};
    const auto login = service.demoLogins().at(0);
    const auto session = client.login(login.username, login.password);
    const std::string path = "/users/" + std::to_string(session.userId) + "/notifications/count";
    // The lifetime is one second, so after 2.1 seconds the session is over without any hook or
    // logout.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    EXPECT_EQ(client.get(path, {}, session.sid).code(), 1012);
}

// Numbers out of range are refused at start with a message naming the option, not taken and
// turned into a service that refuses every session or cannot run.
TEST(ServiceOptionsTest, NumbersOutOfRangeAreRefusedAtStart) {
    // The first value is the largest signed 64-bit number, which parses but overflows once a
    // current time is added to it. The third does not fit 64 bits at all, and a port ends at
    // 65535.
    const std::vector<std::vector<std::string>> cases = {
        {"--session-lifetime", "9223372036854775807"},
        {"--session-lifetime", "0"},
        {"--session-lifetime", "99999999999999999999"},
        {"--workers", "100000"},
        {"--poll-hold", "-1"},
        {"--port", "70000"},
    };
    for (const auto &arguments : cases) {
        try {
            // The constructor throws when the service does not start, with the service's message
            // in what(). Reaching the next line means that the number was accepted.
            ServiceProcess refused(arguments, std::chrono::seconds(10));
            ADD_FAILURE() << arguments[0] << " " << arguments[1] << " was accepted";
        } catch (const std::runtime_error &error) {
            // The message has to name the option at fault, for example "--port needs".
            EXPECT_NE(std::string(error.what()).find(arguments[0] + " needs"), std::string::npos)
                << arguments[0] << " " << arguments[1] << ": " << error.what();
        }
    }
    // Ten years of 366 days are 316,224,000 seconds. A lifetime this long is still in range and
    // must give a session that works, so the limit does not cut off usable values.
    ServiceProcess longest{{"--seed", "demo", "--session-lifetime", std::to_string(10LL * 366 * 24 * 3600)}};
    ServiceClient client{longest};
    const auto login = longest.demoLogins().at(0);
    const auto session = client.login(login.username, login.password);
    EXPECT_EQ(client.get("/users/" + std::to_string(session.userId) + "/notifications/count", {}, session.sid)
                  .code(),
              0);
}

} // namespace
