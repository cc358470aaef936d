// A draft typed into the real window outlives a kill -9 (or SIGTERM) of its process: the window runs in a
// child process (this test program started again for one phase), the parent kills it with SIGKILL a moment
// after the last keystroke, and a new child signs in and finds the draft in the chat list and in the
// composer.
#include "../Shell/WindowPhase.h"

#include "ServiceProcess.h"

#include "EntityManagers/ChatManager.h"
#include "EventBus/NotifierManager.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <iostream>

namespace {

const QString draftText = QStringLiteral("see you at the bridge");
const char *const typedMarker = "draft typed";

// One phase of the window's life, run only inside the child the parent starts; it signs in
// through the form.
class DraftWindowPhase : public SignedInWindowPhase {
protected:
    qint64 topChatId() const { return ChatManager::defaultManager().updateOrderedEntities().first()->id(); }
    void openChat(qint64 chatId) {
        NotifierManager::defaultManager().showTab(0, int(chatId));
        ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
        ASSERT_TRUE(waitFor([this] { return !find("pageStack")->property("busy").toBool(); }));
    }
};

TEST_F(DraftWindowPhase, DISABLED_TypeADraftAndWaitToBeKilled) {
    openChat(topChatId());
    type(find("composerInput"), draftText);
    std::cout << typedMarker << std::endl;
    QTest::qWait(60000); // the parent ends this process long before
    FAIL() << "was not killed";
}

TEST_F(DraftWindowPhase, DISABLED_FindTheDraftInTheListAndTheComposer) {
    EXPECT_TRUE(waitFor([this] {
        return findWhere(window()->contentItem(), [](QQuickItem *item) {
            return item->objectName() == QStringLiteral("subText") &&
                   item->property("text").toString().contains(draftText);
        });
    })) << "the chat list shows the draft";
    openChat(topChatId());
    EXPECT_EQ(find("composerInput")->property("text").toString(), draftText);
}

struct Ending {
    const char *name;
    int signal;
};

void PrintTo(const Ending &ending, std::ostream *out) {
    *out << ending.name;
}

class DraftAfterKillTest : public ::testing::TestWithParam<Ending> {
protected:
    void startPhase(QProcess &child, const char *phase) {
        startWindowPhase(child, service, state.path(), "DraftWindowPhase", phase);
        ASSERT_TRUE(child.waitForStarted());
    }

    ServiceProcess service{{"--seed", "demo"}};
    QTemporaryDir state;
};

TEST_P(DraftAfterKillTest, ADraftTypedInTheWindowIsBackAfterTheProcessIsKilled) {
    QProcess typing;
    startPhase(typing, "TypeADraftAndWaitToBeKilled");
    QByteArray output;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            output += typing.readAllStandardOutput();
            return output.contains(typedMarker) || typing.state() == QProcess::NotRunning;
        },
        90000));
    ASSERT_TRUE(output.contains(typedMarker))
        << output.toStdString() << typing.readAllStandardError().toStdString();
    // The draft must be on disk within 400 ms of the last keystroke; nothing of the program runs
    // at either signal.
    QTest::qWait(400);
    ::kill(pid_t(typing.processId()), GetParam().signal);
    ASSERT_TRUE(typing.waitForFinished(10000));
    EXPECT_EQ(typing.exitStatus(), QProcess::CrashExit);

    QProcess checking;
    startPhase(checking, "FindTheDraftInTheListAndTheComposer");
    ASSERT_TRUE(checking.waitForFinished(120000));
    EXPECT_EQ(checking.exitCode(), 0)
        << checking.readAllStandardOutput().toStdString() << checking.readAllStandardError().toStdString();
    EXPECT_TRUE(checking.readAllStandardOutput().contains("[  PASSED  ] 1 test"));
}

INSTANTIATE_TEST_SUITE_P(Signals, DraftAfterKillTest,
                         ::testing::Values(Ending{"Kill", SIGKILL}, Ending{"Terminate", SIGTERM}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
