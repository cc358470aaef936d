// Answers the service holds longer than the connection limit, with the real limits of the product
// (5 s to connect, 40 s for the answer's head) against the real service.
#include "AwaitTask.h"
#include "ClientConnection.h"
#include "Net/Request.h"
#include "ServiceClient.h"
#include "ServiceProcess.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <vector>

namespace {

QCoro::Task<QList<Response>> sendAll(int count) {
    std::vector<QCoro::Task<Response>> running;
    for (int i = 0; i < count; ++i)
        running.push_back(Request(QStringLiteral("/latestVersion")).send());
    QList<Response> responses;
    for (auto &task : running)
        responses.append(co_await std::move(task));
    co_return responses;
}

// The client keeps six connections to a host. Six answers held for 20 s fill them, so a seventh
// request waits that long for a free connection before it is even sent: neither the held answers
// nor the wait in the queue may count against the connection limit.
TEST(HeldAnswerService, AnswersHeldTwentySecondsAndARequestQueuedBehindThemArrive) {
    ServiceProcess service({"--test-hooks"});
    connectClientTo(service);
    ServiceClient hooks(service);
    ASSERT_EQ(hooks
                  .hook("fault",
                        {{"kind", "delay"}, {"ms", "20000"}, {"path", "/v3/latestVersion"}, {"count", "6"}})
                  .code(),
              0);

    QElapsedTimer elapsed;
    elapsed.start();
    const QList<Response> responses = awaitTask(sendAll(7));
    EXPECT_GE(elapsed.elapsed(), 20000);
    for (qsizetype i = 0; i < responses.size(); ++i)
        EXPECT_EQ(responses[i].errorCode(), 0) << "request " << i;
    disconnectClient();
}

} // namespace
