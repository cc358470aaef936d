#include "Session/UpdateManager.h"
#include "CapturedLog.h"
#include "Session/ConnectionState.h"

#include <QCoro/QCoroSignal>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Opens once, on the turn of the event loop after open() is called. Its signal is a public one:
// an awaited signal with Qt's private tag (QTimer's, say) reaches the slot as a null reference.
class Gate : public QObject {
    Q_OBJECT

public:
    void open() { QMetaObject::invokeMethod(this, &Gate::opened, Qt::QueuedConnection); }

signals:
    void opened();
};

// Polls that stay open until the test answers them, so a test decides when each run ends.
class ScriptedPolls {
public:
    struct Poll {
        std::unique_ptr<Gate> gate = std::make_unique<Gate>();
        Response answer;
        bool fail = false;
        bool finished = false;
        bool atOnce = false;
    };

    UpdateManager::RunSteps steps() {
        return {[this] { return poll(false); },
                [this](const Response &response) {
                    return response.getElement(QStringLiteral("changed")) == QJsonValue(true);
                },
                [this] { ++fetches; }, [this] { return poll(true); }};
    }

    // Ends the poll with this answer (or with a thrown error) once the event loop runs.
    void answer(std::size_t index, Response response, bool fail = false) {
        polls[index]->answer = std::move(response);
        polls[index]->fail = fail;
        polls[index]->gate->open();
    }

    bool waitForPolls(std::size_t count, int timeoutMs = 5000) {
        return QTest::qWaitFor([&] { return polls.size() >= count; }, timeoutMs);
    }
    bool waitUntilFinished(std::size_t index) {
        return QTest::qWaitFor([&] { return polls[index]->finished; });
    }

    std::vector<std::unique_ptr<Poll>> polls;
    int fetches = 0;

private:
    QCoro::Task<Response> poll(bool atOnce) {
        polls.push_back(std::make_unique<Poll>());
        Poll *current = polls.back().get();
        current->atOnce = atOnce;
        co_await qCoro(current->gate.get(), &Gate::opened);
        current->finished = true;
        if (current->fail) {
            throw std::runtime_error("poll broke");
        }
        co_return current->answer;
    }
};

Response answerWith(const char *json) {
    return Response::fromJson(QString::fromUtf8(json));
}

class UpdateManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        updates.setRunSteps(script.steps());
        // Online: the loop's own polls are held ones.
        ConnectionState::defaultState().reportOutcome(Response(Response::successCode));
    }
    void TearDown() override {
        updates.stopForegroundUpdates();
        // A poll left open would keep its run suspended past the test, and its frame would be
        // reported as leaked at exit: each is ended with a failure and its run let finish.
        for (std::size_t index = 0; index < script.polls.size(); ++index) {
            if (!script.polls[index]->finished) {
                script.answer(index, Response(), true);
                EXPECT_TRUE(script.waitUntilFinished(index));
            }
        }
        QCoreApplication::processEvents();
    }

    void start(UpdateTiming timing) {
        updates.setTiming(timing);
        updates.startForegroundUpdates();
    }

    ScriptedPolls script;
    UpdateManager updates;
};

TEST_F(UpdateManagerTest, TicksWhileARunIsBusyAreSkipped) {
    start({.period = 10ms, .pauseAfterNoAnswer = 10s, .restartAfter = 60s});
    ASSERT_TRUE(script.waitForPolls(1));
    // Many periods pass while the first poll is open.
    QTest::qWait(150);
    EXPECT_EQ(script.polls.size(), 1u);
    EXPECT_TRUE(updates.isBusy());

    script.answer(0, answerWith(R"({"status":{"code":0}})"));
    ASSERT_TRUE(script.waitForPolls(2));
    EXPECT_EQ(script.fetches, 0);
}

TEST_F(UpdateManagerTest, AReportedChangeStartsAnIncrementalFetchWithoutWaitingForIt) {
    start({.period = 10ms, .pauseAfterNoAnswer = 10s, .restartAfter = 60s});
    ASSERT_TRUE(script.waitForPolls(1));
    script.answer(0, answerWith(R"({"status":{"code":0},"changed":true})"));
    ASSERT_TRUE(script.waitForPolls(2));
    EXPECT_EQ(script.fetches, 1);
}

TEST_F(UpdateManagerTest, ALongBusyRunRestartsTheLoopAndCannotEndTheNewRun) {
    start({.period = 10ms, .pauseAfterNoAnswer = 10s, .restartAfter = 100ms});
    ASSERT_TRUE(script.waitForPolls(1));
    // After the limit a tick restarts the loop, and the next tick starts a new run.
    ASSERT_TRUE(script.waitForPolls(2));
    EXPECT_EQ(script.polls.size(), 2u);

    // The abandoned run ends late, with a change: its fetch still starts, but the new run stays busy.
    script.answer(0, answerWith(R"({"status":{"code":0},"changed":true})"));
    ASSERT_TRUE(script.waitUntilFinished(0));
    EXPECT_EQ(script.fetches, 1);
    EXPECT_TRUE(updates.isBusy());
    QTest::qWait(50);
    EXPECT_EQ(script.polls.size(), 2u);

    script.answer(1, answerWith(R"({"status":{"code":0}})"));
    ASSERT_TRUE(script.waitForPolls(3));
}

TEST_F(UpdateManagerTest, NoAnswerKeepsTheRunBusyForThePause) {
    start({.period = 10ms, .pauseAfterNoAnswer = 1500ms, .restartAfter = 60s});
    ASSERT_TRUE(script.waitForPolls(1));
    script.answer(0, Response(Response::noAnswerCode));
    ASSERT_TRUE(script.waitUntilFinished(0));

    QTest::qWait(300);
    EXPECT_TRUE(updates.isBusy());
    EXPECT_EQ(script.polls.size(), 1u);
    ASSERT_TRUE(script.waitForPolls(2));
}

TEST_F(UpdateManagerTest, AFailingRunIsLoggedAndTheNextTickPollsAgain) {
    auto log = std::make_unique<CapturedLog>();

    start({.period = 10ms, .pauseAfterNoAnswer = 10s, .restartAfter = 60s});
    ASSERT_TRUE(script.waitForPolls(1));
    script.answer(0, Response(), true);
    const bool polledAgain = script.waitForPolls(2);
    const bool started = log->logged("tavuna.session", QtDebugMsg, QStringLiteral("started updates"));
    const bool failed =
        log->logged("tavuna.session", QtWarningMsg, QStringLiteral("timer failed: poll broke"));
    log.reset();

    EXPECT_TRUE(polledAgain);
    EXPECT_TRUE(started);
    EXPECT_TRUE(failed);
}

TEST_F(UpdateManagerTest, StoppingEndsThePollingAndClearsTheBusyFlag) {
    start({.period = 10ms, .pauseAfterNoAnswer = 10s, .restartAfter = 60s});
    ASSERT_TRUE(script.waitForPolls(1));
    updates.stopForegroundUpdates();
    EXPECT_FALSE(updates.isRunning());
    EXPECT_FALSE(updates.isBusy());

    script.answer(0, answerWith(R"({"status":{"code":0}})"));
    QTest::qWait(100);
    EXPECT_EQ(script.polls.size(), 1u);
}

TEST_F(UpdateManagerTest, TheFirstTickComesOnePeriodAfterTheStart) {
    start({.period = 400ms, .pauseAfterNoAnswer = 10s, .restartAfter = 60s});
    QTest::qWait(200);
    EXPECT_TRUE(script.polls.empty());
    EXPECT_TRUE(script.waitForPolls(1));
}

TEST_F(UpdateManagerTest, PollNowEndsThePauseAfterNoAnswerWithANewPoll) {
    // Period and pause far beyond the test: only the call can bring the second poll.
    start({.period = 10ms, .pauseAfterNoAnswer = 1h, .restartAfter = 2h});
    ASSERT_TRUE(script.waitForPolls(1));
    script.answer(0, Response(Response::noAnswerCode));
    ASSERT_TRUE(script.waitUntilFinished(0));
    ASSERT_TRUE(updates.isBusy());
    EXPECT_EQ(ConnectionState::defaultState().state(), ConnectionState::State::offline);

    updates.pollNow();
    ASSERT_TRUE(script.waitForPolls(2));
    EXPECT_FALSE(script.polls[0]->atOnce);
    EXPECT_TRUE(script.polls[1]->atOnce) << "a poll the service answers without holding it";
    script.answer(1, answerWith(R"({"status":{"code":0},"changed":true})"));
    ASSERT_TRUE(script.waitUntilFinished(1));
    EXPECT_EQ(ConnectionState::defaultState().state(), ConnectionState::State::online);
    EXPECT_EQ(script.fetches, 1) << "what changed meanwhile is fetched";
    // The loop goes on with held polls.
    ASSERT_TRUE(script.waitForPolls(3));
    EXPECT_FALSE(script.polls[2]->atOnce);
}

TEST_F(UpdateManagerTest, AGivenUpPollThatEndsLateDoesNotSpeakForTheConnection) {
    start({.period = 1h, .pauseAfterNoAnswer = 1h, .restartAfter = 2h});
    updates.pollNow();
    ASSERT_TRUE(script.waitForPolls(1));
    updates.pollNow();
    ASSERT_TRUE(script.waitForPolls(2));
    script.answer(1, answerWith(R"({"status":{"code":0}})"));
    ASSERT_TRUE(script.waitUntilFinished(1));
    script.answer(0, Response(Response::noAnswerCode));
    ASSERT_TRUE(script.waitUntilFinished(0));
    EXPECT_EQ(ConnectionState::defaultState().state(), ConnectionState::State::online);
}

TEST_F(UpdateManagerTest, PollNowBeforeTheStartDoesNothing) {
    updates.pollNow();
    QCoreApplication::processEvents();
    EXPECT_TRUE(script.polls.empty());
    EXPECT_FALSE(updates.isRunning());
}

TEST_F(UpdateManagerTest, WhileOfflineTheLoopsOwnPollsAreAnsweredAtOnce) {
    start({.period = 10ms, .pauseAfterNoAnswer = 10ms, .restartAfter = 60s});
    ASSERT_TRUE(script.waitForPolls(1));
    EXPECT_FALSE(script.polls[0]->atOnce);
    script.answer(0, Response(Response::noAnswerCode));
    ASSERT_TRUE(script.waitForPolls(2));
    EXPECT_TRUE(script.polls[1]->atOnce) << "a held poll would hide the service's return";
    script.answer(1, answerWith(R"({"status":{"code":0}})"));
    ASSERT_TRUE(script.waitForPolls(3));
    EXPECT_FALSE(script.polls[2]->atOnce) << "online again: held polls";
}

} // namespace

#include "UpdateManagerTest.moc"
