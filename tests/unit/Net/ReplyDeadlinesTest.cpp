#include "Net/ReplyDeadlines.h"

#include <QNetworkReply>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;

// A reply whose progress the test announces itself, as the network layer would.
class ScriptedReply : public QNetworkReply {
public:
    bool aborted = false;
    void abort() override { aborted = true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

struct Progress {
    const char *name;
    std::function<void(ScriptedReply &)> steps;
    bool aborted;
};

class ReplyDeadlinesCases : public ::testing::TestWithParam<Progress> {};

TEST_P(ReplyDeadlinesCases, AbortOnlyWhileAConnectionForTheRequestIsBeingMade) {
    ScriptedReply reply;
    ReplyDeadlines deadlines(&reply, 100ms, 10s);
    GetParam().steps(reply);
    QTest::qWait(400);
    EXPECT_EQ(reply.aborted, GetParam().aborted);
    EXPECT_EQ(deadlines.expired(), GetParam().aborted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyDeadlinesCases,
    ::testing::Values(
        Progress{"ConnectingTooLong", [](ScriptedReply &reply) { emit reply.socketStartedConnecting(); },
                 true},
        Progress{"WaitingInTheQueue", [](ScriptedReply &) {}, false},
        Progress{"ConnectedInTime",
                 [](ScriptedReply &reply) {
                     emit reply.socketStartedConnecting();
                     emit reply.encrypted();
                 },
                 false},
        // Connections opened for other requests announce themselves to this one after it was sent.
        Progress{"LateStartOfAnotherConnection",
                 [](ScriptedReply &reply) {
                     emit reply.socketStartedConnecting();
                     emit reply.requestSent();
                     emit reply.socketStartedConnecting();
                 },
                 false}),
    [](const ::testing::TestParamInfo<Progress> &info) { return info.param.name; });

// Qt may announce a connection to the request at the head of its queue and give that connection
// to another: the announced request then waits for a free connection, which must not count.
TEST(ReplyDeadlines, ARequestWaitingWhileConnectionsAreMadeIsNotCut) {
    ScriptedReply waiting;
    ScriptedReply other;
    ReplyDeadlines waitingDeadlines(&waiting, 100ms, 10s);
    ReplyDeadlines otherDeadlines(&other, 100ms, 10s);
    emit waiting.socketStartedConnecting();
    emit other.encrypted();
    QTest::qWait(400);
    EXPECT_FALSE(waiting.aborted);
    EXPECT_FALSE(other.aborted);
}

} // namespace
