// The session against the real service behind a loopback relay that can be cut off: an outage is
// noticed by the update loop, and a network that comes back or "Retry now" polls at once. The pause
// after a poll without answer is an hour here, so only a poll at once can end the outage within a
// test's run.
#include "LoginManagerServiceFixture.h"
#include "SwitchableRelay.h"

#include "EntityManagers/EntityManager.h"
#include "Platform/NetworkReachability.h"
#include "Session/ConnectionState.h"
#include "Session/LoginManager.h"
#include "Session/ReconnectTriggers.h"
#include "Session/UpdateManager.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using State = ConnectionState::State;

namespace {

class ReconnectServiceTest : public LoginManagerServiceFixture {
protected:
    void SetUp() override {
        // Polls held for an hour, as a quiet service holds them.
        serviceOptions = {"--seed", "demo", "--poll-hold", "3600", "--test-hooks"};
        LoginManagerServiceFixture::SetUp();
        relay = connectClientThroughRelay(*service);
        ASSERT_NE(relay->port(), 0);
        ConnectionState::defaultState().reset();
        ASSERT_TRUE(awaitTask(LoginManager::defaultManager().login(username(0), password(0))).success());
        ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
        ASSERT_EQ(ConnectionState::defaultState().state(), State::online);
        auto &updates = UpdateManager::defaultManager();
        updates.setTiming({.period = 200ms, .pauseAfterNoAnswer = 1h});
        updates.startForegroundUpdates();
    }

    void TearDown() override {
        UpdateManager::defaultManager().stopForegroundUpdates();
        UpdateManager::defaultManager().setTiming({});
        relay.reset();
        LoginManagerServiceFixture::TearDown();
    }

    static bool waitForState(State state) {
        return QTest::qWaitFor([&] { return ConnectionState::defaultState().state() == state; }, 20000);
    }

    // Cuts the service off and waits until the update loop noticed; its run then sits in the pause.
    void goOffline() {
        relay->cutOff();
        ASSERT_TRUE(waitForState(State::offline));
        ASSERT_TRUE(UpdateManager::defaultManager().isBusy()) << "the run waits out its pause";
    }

    std::unique_ptr<SwitchableRelay> relay;
    ReconnectTriggers triggers{QDBusConnection(QStringLiteral("no bus"))};
};

TEST_F(ReconnectServiceTest, ANetworkThatComesBackPollsAtOnceAndTellsTheConnectionReturnedOnce) {
    goOffline();
    QSignalSpy returned(&ConnectionState::defaultState(), &ConnectionState::connectionReturned);
    ASSERT_TRUE(relay->restore());
    triggers.network().onReachabilityChanged(QNetworkInformation::Reachability::Disconnected);
    EXPECT_EQ(ConnectionState::defaultState().state(), State::offline) << "a lost network is no retry";
    triggers.network().onReachabilityChanged(QNetworkInformation::Reachability::Online);
    EXPECT_TRUE(waitForState(State::online));
    // Later polls that answer are no second return.
    QTest::qWait(600);
    EXPECT_EQ(returned.count(), 1);
}

TEST_F(ReconnectServiceTest, RetryNowShowsConnectingAndFallsBackToOfflineWhileTheServiceIsAway) {
    goOffline();
    ReconnectTriggers::retryNow();
    EXPECT_EQ(ConnectionState::defaultState().state(), State::connecting);
    EXPECT_TRUE(waitForState(State::offline));

    ASSERT_TRUE(relay->restore());
    ReconnectTriggers::retryNow();
    EXPECT_TRUE(waitForState(State::online));
    EXPECT_TRUE(LoginManager::sid());
}

TEST_F(ReconnectServiceTest, AnExpiredSessionIsRenewedWhenTheServiceComesBack) {
    goOffline();
    ASSERT_TRUE(relay->restore());
    ASSERT_TRUE(hook("expire-sessions"));
    const std::optional<QString> before = LoginManager::sid();
    ReconnectTriggers::retryNow();
    EXPECT_TRUE(waitForState(State::online));
    EXPECT_NE(LoginManager::sid(), before) << "the poll signed in again";
}

} // namespace
