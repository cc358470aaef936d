/*
 * Runs the login manager against the local service and checks when a call refused with 1012 leads
 * to a new login. Each test brings the session into some state, passes a poll to loginIfFailed,
 * then compares the returned code with the login and poll lines in the service's log. The login
 * manager and settings are shared by the whole process, so what a test stores there outlives its
 * own objects.
 */
#include "EventBus/NotifierManager.h"
#include "LoginManagerServiceFixture.h"
#include "Session/LoginManager.h"

#include <QTest>

namespace {

// Matches substrings, so a line given without its "-> code" ending counts calls with whatever
// result.
int countOf(const std::string &log, const std::string &line) {
    int count = 0;
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++count;
    return count;
}

// The true says only that the logout has finished, not how the service answered it.
QCoro::Task<bool> logOut() {
    co_await LoginManager::defaultManager().logout();
    co_return true;
}

class LoginManagerServiceTest : public LoginManagerServiceFixture {
protected:
    LoginManager &loginManager = LoginManager::defaultManager();

    // The poll without a change time, which the service answers at once; it needs a session.
    static LoginManager::Call poll() {
        // The session id is read inside the lambda, on each run, so the repeated call carries the
        // id of the new login. A request built once outside would repeat the expired one.
        return [] {
            const Request request(QStringLiteral("/listen/notifications"), RequestMethod::get,
                                  LoginManager::sid());
            return request.send();
        };
    }
};

TEST_F(LoginManagerServiceTest, ExpiredSessionLeadsToOneReLoginAndOneRepeatedCall) {
    ASSERT_TRUE(awaitTask(loginManager.login(username(0), password(0))).success());
    const auto firstSession = LoginManager::sid();
    ASSERT_TRUE(firstSession);
    ASSERT_TRUE(hook("expire-sessions"));

    const Response response = awaitTask(loginManager.loginIfFailed(poll()));

    EXPECT_TRUE(response.success());
    EXPECT_TRUE(response.getElement(QStringLiteral("lastNotificationChangeTimestamp")));
    ASSERT_TRUE(LoginManager::sid());
    EXPECT_NE(LoginManager::sid(), firstSession);
    const std::string log = service->log();
    // One login is the test's own, the other the re-login: the poll gets 1012, the login 0, the
    // second poll 0.
    EXPECT_EQ(countOf(log, "POST /v3/login -> 0"), 2) << log;
    EXPECT_EQ(countOf(log, "GET /v3/listen/notifications -> 1012"), 1) << log;
    EXPECT_EQ(countOf(log, "GET /v3/listen/notifications -> 0"), 1) << log;
}

TEST_F(LoginManagerServiceTest, RefusedPasswordDuringReLoginIsClearedAndNotSentAgain) {
    auto &settings = SettingsManager::defaultManager();
    settings.setValue(SettingsManager::usernameKey, username(0));
    settings.setValue(SettingsManager::passwordKey, QStringLiteral("changed elsewhere"));
    ASSERT_TRUE(awaitTask(settings.save()));
    // The stored password no longer works; without a session the first call meets 1012.
    ASSERT_EQ(awaitTask(loginManager.login(username(0), QStringLiteral("changed elsewhere"))).errorCode(),
              1113);

    EXPECT_EQ(awaitTask(loginManager.loginIfFailed(poll())).errorCode(), 1113);
    // The password may be cleared only after the call has returned, so the event loop runs until
    // the setting is empty.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return settings.getValue(SettingsManager::passwordKey) == QString(); }));
    EXPECT_EQ(settings.getValue(SettingsManager::usernameKey), username(0));
    EXPECT_EQ(loginManager.password(), std::nullopt);

    // With no password left there is nothing to log in with, so the poll's own 1012 comes back
    // instead of 1113.
    EXPECT_EQ(awaitTask(loginManager.loginIfFailed(poll())).errorCode(), 1012);
    EXPECT_EQ(countOf(service->log(), "POST /v3/login -> 1113"), 2) << service->log();
}

TEST_F(LoginManagerServiceTest, LogoutEndsTheSessionAndNoReLoginFollows) {
    ASSERT_TRUE(awaitTask(loginManager.login(username(0), password(0))).success());
    // Kept before the logout, which empties sid().
    const std::optional<QString> endedSession = LoginManager::sid();

    awaitTask(logOut());

    EXPECT_EQ(LoginManager::sid(), std::nullopt);
    // The service ended the session: its id no longer opens anything.
    const Request withEndedSession(QStringLiteral("/listen/notifications"), RequestMethod::get, endedSession);
    EXPECT_EQ(awaitTask(withEndedSession.send()).errorCode(), 1012);
    EXPECT_EQ(awaitTask(loginManager.loginIfFailed(poll())).errorCode(), 1012);
    EXPECT_EQ(countOf(service->log(), "POST /v3/login"), 1) << service->log();
}

} // namespace
