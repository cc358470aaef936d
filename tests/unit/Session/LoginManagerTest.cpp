/*
 * Checks sign-in, the re-login after a refused session, sign-out and the clearing of user data, by
 * comparing both the manager's state and the requests that reached a local server. The re-login
 * tests first sign in as alice, queue the answers by path and then run a probe through
 * loginIfFailed. The list of received paths shows whether a login was tried and whether the call
 * was repeated. The login manager is a shared instance, so sessions and credentials are read back
 * from it and from the settings.
 */
#include "Session/LoginManager.h"
#include "EntityManagers/UserManager.h"
#include "LoginManagerFixture.h"
#include "Session/UpdateManager.h"

#include <QTest>

namespace {

const std::string signedIn =
    R"({"status":{"code":0},"login":{"sid":"S1","user":{"id":7,"displayName":"Alice Adams"}}})";
// Has a different sid from the first sign-in, so the session header of a later request shows which
// login it followed.
const std::string signedInAgain = R"({"status":{"code":0},"login":{"sid":"S2"}})";
// This code makes loginIfFailed sign in again, provided that a password is still remembered.
const std::string sessionNotAccepted = R"({"status":{"code":1012}})";
const std::string credentialsRefused = R"({"status":{"code":1113}})";

// The true result says only that the logout finished, not how the server answered it.
QCoro::Task<bool> logOut() {
    co_await LoginManager::defaultManager().logout();
    co_return true;
}

class LoginManagerTest : public LoginManagerFixture {
protected:
    LoginManager &loginManager = LoginManager::defaultManager();

    // A call as the stores make it: a request that carries the current session.
    static LoginManager::Call probe() {
        // The request is built inside the lambda, so each run reads the session anew. After a
        // re-login the repeated call carries S2 where the first carried S1; a request built once
        // outside would repeat the old session.
        return [] {
            const Request request(QStringLiteral("/probe"), RequestMethod::get, LoginManager::sid());
            return request.send();
        };
    }

    // Uses one login answer and publishes loginUpdated once, so later counts start from 1. A
    // failed ASSERT in here leaves only this helper: the test is marked as failed, but its body
    // goes on.
    void signInAsAlice() {
        server->queueAnswer("/v3/login", signedIn);
        ASSERT_TRUE(
            awaitTask(loginManager.login(QStringLiteral("alice"), QStringLiteral("secret"))).success());
        // Stores the credentials in the settings and the keychain as well, so that the clearing
        // tests can check those copies besides the ones the login manager remembers.
        auto &settings = SettingsManager::defaultManager();
        settings.setValue(SettingsManager::usernameKey, QStringLiteral("alice"));
        settings.setValue(SettingsManager::passwordKey, QStringLiteral("secret"));
        ASSERT_TRUE(awaitTask(settings.save()));
    }
};

TEST_F(LoginManagerTest, LoginSendsTheCredentialsAndTakesSessionAndOwnUser) {
    server->setAnswer(signedIn);
    const Response response = awaitTask(loginManager.login(QStringLiteral("alice"), QStringLiteral("a&b c")));

    EXPECT_TRUE(response.success());
    EXPECT_EQ(LoginManager::sid(), QStringLiteral("S1"));
    ASSERT_TRUE(UserManager::defaultManager().ownUser());
    EXPECT_EQ(UserManager::defaultManager().ownUser()->id(), 7);
    EXPECT_EQ(UserManager::defaultManager().ownUser()->displayName(), QStringLiteral("Alice Adams"));
    EXPECT_EQ(publishedCount(NotifierEvent::loginUpdated), 1);

    const auto received = server->received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, "/v3/login");
    // The password "a&b c" is form-encoded: the ampersand becomes %26, so it cannot begin a new
    // field, and the space becomes a plus.
    EXPECT_EQ(received[0].body, "username=alice&password=a%26b+c&markupMode=none&");
    EXPECT_FALSE(received[0].hasHeader("X-TV-SESSION"));
}

TEST_F(LoginManagerTest, LoginWithoutArgumentsBeforeAnyLoginSendsNoCredentials) {
    server->setAnswer(credentialsRefused);
    const Response response = awaitTask(loginManager.login());

    EXPECT_EQ(response.errorCode(), 1113);
    ASSERT_EQ(server->received().size(), 1u);
    // With nothing remembered, both credential fields are left out of the body rather than sent
    // empty.
    EXPECT_EQ(server->received()[0].body, "markupMode=none&");
}

struct AnswerCase {
    const char *name;
    std::string answer;
    // The session expected after the login; no value means signed out.
    std::optional<QString> sid;
    bool ownUserSet;
};

// GoogleTest finds this through the argument's namespace and prints the row's name with it.
// Without it a failure would show the raw bytes of the struct.
void PrintTo(const AnswerCase &value, std::ostream *out) {
    *out << value.name;
}

class LoginAnswerTest : public LoginManagerTest, public ::testing::WithParamInterface<AnswerCase> {};

// A sign-in needs both code 0 and a sid that is a text. With code 1113 and sid S9, neither the
// session nor user 7 is taken, and a user without a sid is not taken either. The event is
// published once in each row, so listeners also hear of a login that failed.
TEST_P(LoginAnswerTest, SignsInOnlyWithASuccessfulAnswerThatHasASession) {
    server->setAnswer(GetParam().answer);
    awaitTask(loginManager.login(QStringLiteral("alice"), QStringLiteral("secret")));

    EXPECT_EQ(LoginManager::sid(), GetParam().sid);
    EXPECT_EQ(UserManager::defaultManager().ownUser() != nullptr, GetParam().ownUserSet);
    EXPECT_EQ(publishedCount(NotifierEvent::loginUpdated), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LoginAnswerTest,
    ::testing::Values(
        AnswerCase{"success without user", R"({"status":{"code":0},"login":{"sid":"S9"}})", "S9", false},
        AnswerCase{"refused but with a session",
                   R"({"status":{"code":1113},"login":{"sid":"S9","user":{"id":7}}})", std::nullopt, false},
        AnswerCase{"success without login", R"({"status":{"code":0}})", std::nullopt, false},
        AnswerCase{"success without sid", R"({"status":{"code":0},"login":{"user":{"id":7}}})", std::nullopt,
                   false},
        AnswerCase{"sid not a text", R"({"status":{"code":0},"login":{"sid":5}})", std::nullopt, false}),
    [](const auto &info) {
        std::string name = info.param.name;
        for (char &c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// The failed login also drops the session that was valid before it. The two events are the first
// sign-in and this failure.
TEST_F(LoginManagerTest, AnAnswerThatCannotBeReadEndsSignedOutWithTheGenericFailure) {
    signInAsAlice();
    server->setAnswer("not json");
    const Response response = awaitTask(loginManager.login());

    EXPECT_EQ(response.errorCode(), 9999);
    EXPECT_EQ(LoginManager::sid(), std::nullopt);
    EXPECT_EQ(publishedCount(NotifierEvent::loginUpdated), 2);
}

TEST_F(LoginManagerTest, ExpiredSessionLogsInOnceAndRepeatsTheCallOnce) {
    signInAsAlice();
    // Answers are queued per path, so the two probe answers are used one before and one after the
    // login. The second refusal shows that the cycle ends there instead of signing in again
    // without limit.
    server->queueAnswer("/v3/probe", sessionNotAccepted);
    server->queueAnswer("/v3/login", signedInAgain);
    server->queueAnswer("/v3/probe", sessionNotAccepted);

    const Response response = awaitTask(loginManager.loginIfFailed(probe()));

    // The repeated call's answer is the result even when it is refused again.
    EXPECT_EQ(response.errorCode(), 1012);
    const auto received = server->received();
    ASSERT_EQ(receivedPaths(),
              (std::vector<std::string>{"/v3/login", "/v3/probe", "/v3/login", "/v3/probe"}));
    EXPECT_EQ(received[1].header("X-TV-SESSION"), "S1");
    // The re-login sends the credentials of the earlier sign-in; the caller of loginIfFailed does
    // not supply them.
    EXPECT_EQ(received[2].body, "username=alice&password=secret&markupMode=none&");
    EXPECT_EQ(received[3].header("X-TV-SESSION"), "S2");
}

TEST_F(LoginManagerTest, ExpiredSessionGivesTheRepeatedAnswerAfterAReLogin) {
    signInAsAlice();
    server->queueAnswer("/v3/probe", sessionNotAccepted);
    server->queueAnswer("/v3/login", signedInAgain);
    server->queueAnswer("/v3/probe", R"({"status":{"code":0},"value":3})");

    const Response response = awaitTask(loginManager.loginIfFailed(probe()));

    EXPECT_TRUE(response.success());
    EXPECT_EQ(response.getElement(QStringLiteral("value")), QJsonValue(3));
    EXPECT_EQ(LoginManager::sid(), QStringLiteral("S2"));
}

// Code 1234 is a failure, but not one about the session, so the answer is passed on after a single
// call and no login is sent.
TEST_F(LoginManagerTest, OtherFailuresAreNotRetried) {
    signInAsAlice();
    server->queueAnswer("/v3/probe", R"({"status":{"code":1234}})");

    EXPECT_EQ(awaitTask(loginManager.loginIfFailed(probe())).errorCode(), 1234);
    EXPECT_EQ(receivedPaths(), (std::vector<std::string>{"/v3/login", "/v3/probe"}));
}

// When the re-login itself is refused, the call is not repeated and the caller gets 1113 from the
// login, not 1012 from the probe. Only the password is dropped; the user name stays.
TEST_F(LoginManagerTest, RefusedPasswordDuringReLoginIsForgottenEverywhere) {
    signInAsAlice();
    server->queueAnswer("/v3/probe", sessionNotAccepted);
    server->queueAnswer("/v3/login", credentialsRefused);

    const Response response = awaitTask(loginManager.loginIfFailed(probe()));
    EXPECT_EQ(response.errorCode(), 1113);
    // The clearing is not awaited by the re-login; let it finish.
    ASSERT_TRUE(QTest::qWaitFor([this] { return publishedCount(NotifierEvent::loginUpdated) == 3; }));

    // By now there have been three events: the sign-in, the refused re-login and the clearing.
    // Reading the stores before the third could still find the old password.
    auto &settings = SettingsManager::defaultManager();
    EXPECT_EQ(settings.getValue(SettingsManager::passwordKey), QString());
    EXPECT_EQ(settings.getValue(SettingsManager::usernameKey), QStringLiteral("alice"));
    // Subscripting yields an empty text for a missing key too, so this holds whether the entry was
    // removed or emptied.
    EXPECT_EQ(keychain().entries[SettingsManager::passwordKey], QString());
    EXPECT_EQ(keychain().entries[SettingsManager::usernameKey], QStringLiteral("alice"));
    EXPECT_EQ(loginManager.password(), std::nullopt);
    EXPECT_EQ(loginManager.username(), QStringLiteral("alice"));
    EXPECT_EQ(LoginManager::sid(), std::nullopt);

    // The next expired session sends the refused password no more.
    server->queueAnswer("/v3/probe", sessionNotAccepted);
    EXPECT_EQ(awaitTask(loginManager.loginIfFailed(probe())).errorCode(), 1012);
    // The last probe is the new one: after the refused re-login the first call was not repeated,
    // and this time no login follows.
    EXPECT_EQ(receivedPaths(),
              (std::vector<std::string>{"/v3/login", "/v3/probe", "/v3/login", "/v3/probe"}));
}

TEST_F(LoginManagerTest, LogoutForgetsSessionAndCredentialsSoNoReLoginFollows) {
    signInAsAlice();
    auto &updates = UpdateManager::defaultManager();
    updates.setRunSteps({[] { return LoginManager::defaultManager().loginIfFailed(probe()); },
                         [](const Response &) { return false; },
                         [] {},
                         {}});
    // Started so that the check further down can show that a logout also stops the update loop.
    updates.startForegroundUpdates();

    awaitTask(logOut());

    const auto received = server->received();
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[1].method, "GET");
    EXPECT_EQ(received[1].target, "/v3/logout?markupMode=none");
    // The logout request still carries S1, so it has to be built before the session is forgotten.
    EXPECT_EQ(received[1].header("X-TV-SESSION"), "S1");
    EXPECT_EQ(LoginManager::sid(), std::nullopt);
    EXPECT_EQ(loginManager.username(), std::nullopt);
    EXPECT_EQ(loginManager.password(), std::nullopt);
    auto &settings = SettingsManager::defaultManager();
    EXPECT_EQ(settings.getValue(SettingsManager::usernameKey), QString());
    EXPECT_EQ(settings.getValue(SettingsManager::passwordKey), QString());
    EXPECT_EQ(publishedCount(NotifierEvent::loginUpdated), 2);
    EXPECT_FALSE(updates.isRunning());

    // The session is refused on purpose: with credentials still remembered, a login would follow
    // and appear in the list of paths.
    server->setAnswer(sessionNotAccepted);
    EXPECT_EQ(awaitTask(loginManager.loginIfFailed(probe())).errorCode(), 1012);
    EXPECT_EQ(receivedPaths(), (std::vector<std::string>{"/v3/login", "/v3/logout", "/v3/probe"}));
}

// Without an argument, clearUserData drops the user name along with the password and the session,
// so a refused probe afterwards leads to no login request.
TEST_F(LoginManagerTest, ClearingAllUserDataForgetsTheRememberedCredentials) {
    signInAsAlice();
    EXPECT_TRUE(awaitTask(loginManager.clearUserData()));

    EXPECT_EQ(LoginManager::sid(), std::nullopt);
    EXPECT_FALSE(loginManager.hasRememberedCredentials());
    EXPECT_EQ(keychain().entries[SettingsManager::usernameKey], QString());
    server->setAnswer(sessionNotAccepted);
    awaitTask(loginManager.loginIfFailed(probe()));
    EXPECT_EQ(receivedPaths(), (std::vector<std::string>{"/v3/login", "/v3/probe"}));
}

// With true only the password goes. The user name stays both in the settings and in the login
// manager.
TEST_F(LoginManagerTest, ClearingThePasswordOnlyKeepsTheStoredUserName) {
    signInAsAlice();
    EXPECT_TRUE(awaitTask(loginManager.clearUserData(true)));

    auto &settings = SettingsManager::defaultManager();
    EXPECT_EQ(settings.getValue(SettingsManager::usernameKey), QStringLiteral("alice"));
    EXPECT_EQ(settings.getValue(SettingsManager::passwordKey), QString());
    EXPECT_EQ(loginManager.username(), QStringLiteral("alice"));
    EXPECT_EQ(loginManager.password(), std::nullopt);
}

} // namespace
