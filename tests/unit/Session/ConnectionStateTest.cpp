/*
 * Feeds a connection state a scripted sequence of answers and retries, then checks where it ends
 * and how often it signals that the connection came back. A table drives the parameterized test,
 * which builds a new object for each row and plays its steps in order. A separate test covers the
 * change signal and the reset. A return needs an earlier loss in the same life of the object, so
 * each row pairs the final state with a count of returns.
 */
#include "Session/ConnectionState.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace {

using State = ConnectionState::State;

// One step of a session's life: an answer with this code, or (code 0 with trying) a retry.
struct Step {
    // Read only when trying is false; the retry rows put 0 here as a filler.
    int code;
    bool trying = false;
};

struct Case {
    const char *name;
    std::vector<Step> steps;
    State finalState;
    // Signals counted over the whole sequence, not just after the last step: two outages that both
    // recover give 2.
    int returns;
};

constexpr int ok = Response::successCode;
constexpr int noAnswer = Response::noAnswerCode;
constexpr int refused = Response::sessionNotAcceptedCode;
constexpr int badPassword = Response::credentialsRefusedCode;
constexpr int broken = Response::genericFailureCode;
// Stands for an error the service itself sent. Because it did answer, such a code ends an outage
// just as a success does.
constexpr int otherError = 1020;

// In the outage row the first ok connects without a return, the first missing answer goes offline,
// the second adds nothing, the next ok returns once and the last finds the state already online: 1
// in all.
const Case cases[] = {
    {"first answer of a start is no return", {{ok}}, State::online, 0},
    {"offline start that recovers", {{noAnswer}, {ok}}, State::online, 1},
    {"outage while signed in", {{ok}, {noAnswer}, {noAnswer}, {ok}, {ok}}, State::online, 1},
    {"two outages are two returns", {{ok}, {noAnswer}, {ok}, {noAnswer}, {ok}}, State::online, 2},
    {"retry that fails", {{ok}, {noAnswer}, {0, true}, {noAnswer}}, State::offline, 0},
    {"retry while online changes nothing", {{ok}, {0, true}}, State::online, 0},
    {"retry that succeeds", {{noAnswer}, {0, true}, {ok}}, State::online, 1},
    {"refused session", {{ok}, {refused}}, State::sessionRefused, 0},
    {"refused password, then signed in again", {{ok}, {badPassword}, {ok}}, State::online, 1},
    {"an error answer still means reachable", {{noAnswer}, {otherError}}, State::online, 1},
    {"a broken answer says nothing", {{noAnswer}, {broken}}, State::offline, 0},
};

class ConnectionStateTest : public ::testing::TestWithParam<Case> {};

TEST_P(ConnectionStateTest, FollowsTheOutcomes) {
    ConnectionState connection;
    // Attached before the first step, because a spy counts only what is emitted after its
    // construction.
    QSignalSpy returned(&connection, &ConnectionState::connectionReturned);
    for (const Step &step : GetParam().steps) {
        if (step.trying)
            connection.reportTrying();
        else
            connection.reportOutcome(Response(step.code));
    }
    EXPECT_EQ(connection.state(), GetParam().finalState);
    EXPECT_EQ(returned.count(), GetParam().returns);
}

// GoogleTest accepts only letters, digits and underscores here and needs unique names, so "retry
// that fails" becomes retry_that_fails. Rows that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Sessions, ConnectionStateTest, ::testing::ValuesIn(cases), [](const auto &info) {
    std::string name = info.param.name;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});

TEST(ConnectionStateSignals, TellsEachChangeOnceAndAResetIsAFreshStart) {
    ConnectionState connection;
    QSignalSpy changes(&connection, &ConnectionState::stateChanged);
    QSignalSpy returned(&connection, &ConnectionState::connectionReturned);
    connection.reportOutcome(Response(noAnswer));
    connection.reportOutcome(Response(noAnswer));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(connection.isLost());
    connection.reset();
    EXPECT_EQ(connection.state(), State::connecting);
    EXPECT_FALSE(connection.isLost());
    connection.reportOutcome(Response(ok));
    EXPECT_EQ(returned.count(), 0) << "the first answer after a sign-out is no return";
    // The three changes are the loss, the reset to connecting and the step to online; the second
    // missing answer adds none.
    EXPECT_EQ(changes.count(), 3);
}

} // namespace
