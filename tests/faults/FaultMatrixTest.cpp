// The client core's sync loop against the real service while something goes wrong on the way:
// one row per fault. For each: nothing crashes, the draft and the stored messages survive, at most
// one poll is in flight at any time, and a message posted once the fault has ended arrives within
// 10 s.
#include "AwaitTask.h"
#include "ClientConnection.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "FakePlatform.h"
#include "Net/Request.h"
#include "Platform/PlatformOverride.h"
#include "ServiceClient.h"
#include "ServicePeer.h"
#include "ServiceProcess.h"
#include "Session/LoginManager.h"
#include "Session/UpdateManager.h"
#include "Settings/SettingsManager.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

const QString draft = QStringLiteral("a reply typed halfway");

// Counts the polls that are on their way at once.
struct PollCounter {
    int inFlight = 0;
    int most = 0;
};

QCoro::Task<Response> countedPoll(std::function<QCoro::Task<Response>()> poll, PollCounter *counter) {
    counter->most = std::max(counter->most, ++counter->inFlight);
    const Response response = co_await poll();
    --counter->inFlight;
    co_return response;
}

class FaultMatrix;

// One fault: what starts it, how long it lasts while the loop runs, what ends it.
struct Fault {
    const char *name;
    std::function<void(FaultMatrix &)> start;
    std::chrono::milliseconds duration;
    std::function<void(FaultMatrix &)> end = [](FaultMatrix &) {};
};

void PrintTo(const Fault &fault, std::ostream *out) {
    *out << fault.name;
}

class FaultMatrix : public ::testing::TestWithParam<Fault> {
public:
    void SetUp() override {
        service = std::make_unique<ServiceProcess>(
            std::vector<std::string>{"--seed", "demo", "--test-hooks", "--poll-hold", "3"});
        connectClientTo(*service);
        auto &settings = SettingsManager::defaultManager();
        settings.setPreferenceFile(settingsDir.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(awaitTask(settings.load()));
        const auto &login = service->demoLogins().at(0);
        ASSERT_TRUE(awaitTask(LoginManager::defaultManager().login(QString::fromStdString(login.username),
                                                                   QString::fromStdString(login.password)))
                        .success());
        ASSERT_TRUE(awaitTask(EntityManager::defaultManager().fetchAll()));

        chatId = peer().directChatWith(UserManager::defaultManager().ownUserId());
        peer().postMessage(chatId, "before the fault");
        ASSERT_TRUE(awaitTask(MessageManager::defaultManager().fetchMessages(chatId)).success());
        storedBefore = storedMessageIds();
        ASSERT_FALSE(storedBefore.isEmpty());
        MessageManager::defaultManager().setMessageDraft(chatId, draft);

        auto &updates = UpdateManager::defaultManager();
        // Shorter than the program's periods, so a row takes seconds; the request limits are real.
        updates.setTiming(UpdateTiming{1000ms, 2000ms, 300000ms});
        auto steps = UpdateManager::defaultRunSteps();
        steps.poll = [poll = steps.poll, this] { return countedPoll(poll, &polls); };
        updates.setRunSteps(steps);
        updates.startForegroundUpdates();
    }

    void TearDown() override {
        UpdateManager::defaultManager().stopForegroundUpdates();
        disconnectClient();
    }

    ServicePeer peer() const {
        const auto &login = service->demoLogins().at(1);
        return ServicePeer(*service, login.username, login.password);
    }
    void hook(const std::string &name, const ParamList &params = {}) const {
        ServiceClient client(*service);
        EXPECT_EQ(client.hook(name, params).code(), 0) << name;
    }
    // Points the client elsewhere, as a network that changed under it would.
    void reach(const std::string &address, const std::string &caFile) const {
        connectClientTo(QString::fromStdString(address), QString::fromStdString(service->apiKey()),
                        QString::fromStdString(caFile));
        disconnectClient();
    }
    void reachService() const { reach(service->address(), service->caFile()); }

    QList<qint64> storedMessageIds() const {
        QList<qint64> ids;
        for (const auto &message : MessageManager::defaultManager().getAllMessagesOrdered(chatId))
            ids.append(message->id());
        return ids;
    }
    QString lastMessageText() const {
        for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
            if (chat->id() == chatId && chat->lastMessage())
                return chat->lastMessage()->text();
        }
        return {};
    }

    std::unique_ptr<ServiceProcess> service;
    std::unique_ptr<ServiceProcess> otherHost;
    QTemporaryDir settingsDir;
    PlatformOverride<CredentialStore> credentials{std::make_unique<FakeCredentialStore>()};
    qint64 chatId = 0;
    QList<qint64> storedBefore;
    PollCounter polls;
    std::function<void()> duringFault;
};

TEST_P(FaultMatrix, NothingIsLostAndTheLoopRecovers) {
    const Fault &fault = GetParam();
    fault.start(*this);
    QElapsedTimer faultTime;
    faultTime.start();
    while (faultTime.elapsed() < fault.duration.count()) {
        QTest::qWait(250);
        if (duringFault)
            duringFault();
    }
    fault.end(*this);

    const std::string text = std::string("after ") + fault.name;
    QElapsedTimer recovery;
    recovery.start();
    peer().postMessage(chatId, text);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastMessageText() == QString::fromStdString(text); }, 30000))
        << "the loop never brought the message; the service's log:\n"
        << service->log();
    EXPECT_LE(recovery.elapsed(), 10000) << "recovered only after " << recovery.elapsed() << " ms";

    EXPECT_EQ(MessageManager::defaultManager().getMessageDraft(chatId), draft);
    const QList<qint64> storedAfter = storedMessageIds();
    for (const qint64 id : storedBefore)
        EXPECT_TRUE(storedAfter.contains(id)) << "message " << id << " was lost";
    EXPECT_LE(polls.most, 1);
    EXPECT_TRUE(service->isRunning());
}

// A port that was free a moment ago refuses connections.
std::string refusingAddress() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return "127.0.0.1:" + std::to_string(probe.serverPort());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultMatrix,
    ::testing::Values(
        Fault{"ConnectionRefused", [](FaultMatrix &f) { f.reach(refusingAddress(), f.service->caFile()); },
              6s, [](FaultMatrix &f) { f.reachService(); }},
        Fault{"ResetMidAnswer",
              [](FaultMatrix &f) {
                  f.hook("fault", {{"kind", "drop"}, {"path", "/v3/"}, {"count", "4"}});
              },
              6s},
        // Longer than the 40 s the client waits for an answer's head.
        Fault{
            "AnswerHeld45Seconds",
            [](FaultMatrix &f) {
                f.hook("fault", {{"kind", "delay"}, {"ms", "45000"}, {"path", "/v3/listen"}, {"count", "1"}});
            },
            45s},
        Fault{"MalformedJson",
              [](FaultMatrix &f) {
                  f.hook("fault", {{"kind", "malformed-json"}, {"path", "/v3/"}, {"count", "4"}});
              },
              6s},
        // More than the client reads of any answer: each call ends with its error at the limit.
        Fault{"AnswerTooLarge",
              [](FaultMatrix &f) {
                  f.hook("fault", {{"kind", "oversized"}, {"path", "/v3/"}, {"count", "4"}});
              },
              6s},
        Fault{"NotUtf8",
              [](FaultMatrix &f) {
                  f.hook("fault", {{"kind", "non-utf8"}, {"path", "/v3/"}, {"count", "4"}});
              },
              6s},
        // Every session ends again and again: each poll meets 1012 and signs in anew.
        Fault{"SessionRefusedStorm",
              [](FaultMatrix &f) { f.duringFault = [&f] { f.hook("expire-sessions"); }; }, 6s,
              [](FaultMatrix &f) { f.duringFault = nullptr; }},
        // The password kept in memory is no longer the user's: the sign-in after 1012 is refused
        // with 1113, and the user signs in again, as on the login screen.
        Fault{"CredentialsRefusedDuringRelogin",
              [](FaultMatrix &f) {
                  const auto &login = f.service->demoLogins().at(0);
                  awaitTask(LoginManager::defaultManager().login(QString::fromStdString(login.username),
                                                                 QStringLiteral("an old password")));
              },
              6s,
              [](FaultMatrix &f) {
                  const auto &login = f.service->demoLogins().at(0);
                  EXPECT_TRUE(
                      awaitTask(LoginManager::defaultManager().login(QString::fromStdString(login.username),
                                                                     QString::fromStdString(login.password)))
                          .success());
              }},
        // A trusted certificate, but for another host than the one the client asked for.
        Fault{"CertificateForAnotherHost",
              [](FaultMatrix &f) {
                  // Its own authority, trusted; its certificate names 127.0.0.1 and localhost only.
                  f.otherHost =
                      std::make_unique<ServiceProcess>(std::vector<std::string>{"--listen", "127.0.0.2"});
                  f.reach(f.otherHost->address(), f.otherHost->caFile());
              },
              6s, [](FaultMatrix &f) { f.reachService(); }}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
