// A message sent in the real window arrives exactly once although the window's process is killed
// (SIGKILL) while it is on its way: before it reached the service, while the service was storing
// it, or after the service stored it but before the answer came back; each with a service that
// honours the Idempotency-Key and with one that ignores it. The window runs in a child process (this
// test program started again for one phase); a second child signs in and sends what the first left.
#include "../Shell/WindowPhase.h"

#include "ServiceClient.h"
#include "ServiceProcess.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/OutboxManager.h"
#include "EventBus/NotifierManager.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <iostream>

namespace {

const char *const readyMarker = "chat open:";
const char *const writtenMarker = "message written";

class OutboxWindowPhase : public SignedInWindowPhase {
protected:
    void SetUp() override {
        SignedInWindowPhase::SetUp();
        if (HasFatalFailure())
            return;
        chatId = ChatManager::defaultManager().updateOrderedEntities().first()->id();
        NotifierManager::defaultManager().showTab(0, int(chatId));
        ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
        ASSERT_TRUE(waitFor([this] { return !find("pageStack")->property("busy").toBool(); }));
    }
    bool shownAmongMessages(const QString &text) const {
        const QList<MessagePtr> messages = MessageManager::defaultManager().getAllMessagesOrdered(chatId);
        return std::any_of(messages.begin(), messages.end(),
                           [&](const MessagePtr &message) { return message->text() == text; });
    }

    qint64 chatId = 0;
};

TEST_F(OutboxWindowPhase, DISABLED_SendAndWaitToBeKilled) {
    std::cout << readyMarker << " " << chatId << std::endl;
    // The parent arms its fault, then lets the message go.
    const QString go = variable("WINDOW_PHASE_STATE") + QStringLiteral("/go");
    ASSERT_TRUE(waitFor([&] { return QFile::exists(go); }, 30000));
    type(find("composerInput"), variable("OUTBOX_TEXT"));
    QTest::keyClick(window(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitFor([] { return OutboxManager::defaultManager().unsentCount() == 1; }));
    QTest::qWait(300); // the post is on its way
    std::cout << writtenMarker << std::endl;
    QTest::qWait(60000); // the parent ends this process long before
    FAIL() << "was not killed";
}

TEST_F(OutboxWindowPhase, DISABLED_FindTheMessageSent) {
    const QString text = variable("OUTBOX_TEXT");
    EXPECT_TRUE(waitFor(
        [&] { return OutboxManager::defaultManager().unsentCount() == 0 && shownAmongMessages(text); },
        40000));
}

struct Kill {
    const char *name;
    const char *fault; // how the service handles the post the killed process made
    bool keysHonoured;
};

void PrintTo(const Kill &kill, std::ostream *out) {
    *out << kill.name;
}

class OutboxAfterKillTest : public ::testing::TestWithParam<Kill> {
protected:
    void startPhase(QProcess &child, const char *phase) {
        QProcessEnvironment extra;
        extra.insert(QStringLiteral("OUTBOX_TEXT"), text);
        startWindowPhase(child, service, state.path(), "OutboxWindowPhase", phase, extra);
        ASSERT_TRUE(child.waitForStarted());
    }
    int copiesOnService() {
        const auto &login = service.demoLogins().at(0);
        const ServiceClient::Session me = client.login(login.username, login.password);
        const auto page = client.get("/conversations/" + std::to_string(chatId) + "/messages",
                                     {{"orderByMessageDate", "1"}, {"limit", "50"}}, me.sid);
        int copies = 0;
        for (const auto &message : page.json["messages"])
            copies += message["text"] == text.toStdString() ? 1 : 0;
        return copies;
    }

    ServiceProcess service{{"--seed", "demo", "--test-hooks"}};
    ServiceClient client{service};
    QTemporaryDir state;
    QString text = QStringLiteral("sent just before the end: %1").arg(QLatin1String(GetParam().name));
    qint64 chatId = 0;
};

TEST_P(OutboxAfterKillTest, TheMessageArrivesExactlyOnce) {
    ASSERT_EQ(client.hook("idempotency-keys", {{"honour", GetParam().keysHonoured ? "1" : "0"}}).code(), 0);
    QProcess sending;
    startPhase(sending, "SendAndWaitToBeKilled");
    QByteArray output;
    const auto waitForOutput = [&](const char *marker) {
        return QTest::qWaitFor(
            [&] {
                output += sending.readAllStandardOutput();
                return output.contains(marker) || sending.state() == QProcess::NotRunning;
            },
            90000);
    };
    ASSERT_TRUE(waitForOutput(readyMarker) && output.contains(readyMarker))
        << output.toStdString() << sending.readAllStandardError().toStdString();
    chatId = output.mid(output.indexOf(readyMarker) + qsizetype(strlen(readyMarker)))
                 .trimmed()
                 .split('\n')
                 .first()
                 .toLongLong();
    ASSERT_GT(chatId, 0);
    const auto armed =
        client.hook("fault", {{"kind", GetParam().fault},
                              {"path", "/v3/conversations/" + std::to_string(chatId) + "/messages"},
                              {"method", "POST"},
                              {"ms", "3000"}});
    ASSERT_EQ(armed.code(), 0) << armed.body;
    QFile go(state.filePath(QStringLiteral("go")));
    ASSERT_TRUE(go.open(QIODevice::WriteOnly));
    go.close();
    ASSERT_TRUE(waitForOutput(writtenMarker) && output.contains(writtenMarker))
        << output.toStdString() << sending.readAllStandardError().toStdString();
    ::kill(pid_t(sending.processId()), SIGKILL);
    ASSERT_TRUE(sending.waitForFinished(10000));

    QProcess finding;
    startPhase(finding, "FindTheMessageSent");
    ASSERT_TRUE(finding.waitForFinished(120000));
    EXPECT_EQ(finding.exitCode(), 0) << finding.readAllStandardOutput().toStdString()
                                     << finding.readAllStandardError().toStdString();
    QTest::qWait(3500); // whatever the service still held has been stored by now
    EXPECT_EQ(copiesOnService(), 1);
}

INSTANTIATE_TEST_SUITE_P(Kills, OutboxAfterKillTest,
                         ::testing::Values(Kill{"BeforeItArrivedWithKey", "drop", true},
                                           Kill{"BeforeItArrivedWithoutKey", "drop", false},
                                           Kill{"WhileTheServiceWorksWithKey", "delay", true},
                                           Kill{"WhileTheServiceWorksWithoutKey", "delay", false},
                                           Kill{"BeforeTheAnswerWithKey", "delay-after", true},
                                           Kill{"BeforeTheAnswerWithoutKey", "delay-after", false}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
