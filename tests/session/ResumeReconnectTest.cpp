// A resume from suspend polls at once: logind's announcement on a private bus that stands in for
// the system bus, the session against the real service behind a relay that was cut off meanwhile.
#include "../integration/Session/LoginManagerServiceFixture.h"
#include "SwitchableRelay.h"

#include "EntityManagers/EntityManager.h"
#include "Platform/SleepResumeWatcher.h"
#include "Session/ConnectionState.h"
#include "Session/LoginManager.h"
#include "Session/ReconnectTriggers.h"
#include "Session/UpdateManager.h"

#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>
#include <QUuid>

using namespace std::chrono_literals;
using State = ConnectionState::State;

namespace {

// logind as far as suspending goes: owns its name on a connection of its own and announces sleep
// and wake-up the way the real one does.
class FakeLogind {
public:
    FakeLogind()
        : _connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus,
                                                    QUuid::createUuid().toString(QUuid::WithoutBraces))) {
        EXPECT_TRUE(_connection.registerService(SleepResumeWatcher::service));
    }
    ~FakeLogind() {
        _connection.unregisterService(SleepResumeWatcher::service);
        QDBusConnection::disconnectFromBus(_connection.name());
    }
    FakeLogind(const FakeLogind &) = delete;
    FakeLogind &operator=(const FakeLogind &) = delete;

    void prepareForSleep(bool goingToSleep) {
        QDBusMessage signal = QDBusMessage::createSignal(
            SleepResumeWatcher::path, SleepResumeWatcher::interface, QStringLiteral("PrepareForSleep"));
        signal << goingToSleep;
        EXPECT_TRUE(_connection.send(signal));
    }

private:
    QDBusConnection _connection;
};

TEST(SleepResumeWatcherTest, TellsTheWakeUpAndNotTheGoingToSleep) {
    FakeLogind logind;
    SleepResumeWatcher watcher(QDBusConnection::sessionBus());
    ASSERT_TRUE(watcher.isWatching());
    QSignalSpy resumed(&watcher, &SleepResumeWatcher::resumed);
    logind.prepareForSleep(true);
    logind.prepareForSleep(false);
    ASSERT_TRUE(resumed.wait(10000));
    // The wake-up came after the going-to-sleep on the same connection: had that one been told,
    // it would be here by now.
    EXPECT_EQ(resumed.count(), 1);
}

TEST(SleepResumeWatcherTest, WithoutABusItWatchesNothing) {
    const SleepResumeWatcher watcher(QDBusConnection(QStringLiteral("not connected")));
    EXPECT_FALSE(watcher.isWatching());
}

class ResumeReconnectTest : public LoginManagerServiceFixture {
protected:
    void SetUp() override {
        LoginManagerServiceFixture::SetUp();
        relay = connectClientThroughRelay(*service);
        ConnectionState::defaultState().reset();
        ASSERT_TRUE(awaitTask(LoginManager::defaultManager().login(username(0), password(0))).success());
        ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));
        // An hour's pause: only a poll at once can end the outage within the test.
        UpdateManager::defaultManager().setTiming({.period = 200ms, .pauseAfterNoAnswer = 1h});
        UpdateManager::defaultManager().startForegroundUpdates();
    }
    void TearDown() override {
        UpdateManager::defaultManager().stopForegroundUpdates();
        UpdateManager::defaultManager().setTiming({});
        relay.reset();
        LoginManagerServiceFixture::TearDown();
    }

    std::unique_ptr<SwitchableRelay> relay;
};

TEST_F(ResumeReconnectTest, AWakeUpPollsAtOnceAndTheSessionIsOnlineAgain) {
    FakeLogind logind;
    ReconnectTriggers triggers(QDBusConnection::sessionBus());
    ASSERT_TRUE(triggers.resume().isWatching());
    QSignalSpy returned(&ConnectionState::defaultState(), &ConnectionState::connectionReturned);

    // The machine sleeps; its connections are gone when it wakes and the loop notices.
    logind.prepareForSleep(true);
    relay->cutOff();
    ASSERT_TRUE(
        QTest::qWaitFor([] { return ConnectionState::defaultState().state() == State::offline; }, 20000));
    ASSERT_TRUE(relay->restore());
    logind.prepareForSleep(false);
    EXPECT_TRUE(QTest::qWaitFor([] { return ConnectionState::defaultState().isOnline(); }, 20000));
    EXPECT_EQ(returned.count(), 1);
}

} // namespace
