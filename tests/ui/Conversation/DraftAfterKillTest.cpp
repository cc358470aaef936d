// A draft typed into the real window outlives a kill -9 (or SIGTERM) of its process: the window runs in a
// child process (this test program started again for one phase), the parent kills it with SIGKILL a moment
// after the last keystroke, and a new child signs in and finds the draft in the chat list and in the
// composer.
#include "../Shell/MainWindowFixture.h"

#include "AwaitTask.h"
#include "ClientConnection.h"
#include "ServiceProcess.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EventBus/NotifierManager.h"
#include "Files/FileManager.h"
#include "Settings/SettingsManager.h"
#include "Store/LocalStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <iostream>

namespace {

const QString draftText = QStringLiteral("see you at the bridge");
const char *const typedMarker = "draft typed";

QString variable(const char *name) {
    return qEnvironmentVariable(name);
}

// One phase of the window's life, run only inside the child the parent starts (the parent passes
// the service and the state directory in the environment).
class DraftWindowPhase : public MainWindowTest {
protected:
    void SetUp() override {
        const QString state = variable("DRAFT_TEST_STATE");
        ASSERT_FALSE(state.isEmpty()) << "run by DraftAfterKillTest only";
        connectClientTo(variable("DRAFT_TEST_SERVICE"), variable("DRAFT_TEST_API_KEY"),
                        variable("DRAFT_TEST_CA"));
        auto &settings = SettingsManager::defaultManager();
        settings.setPreferenceFile(state + QStringLiteral("/settings.ini"));
        ASSERT_TRUE(awaitTask(settings.load()));
        FileManager::defaultManager().setCacheRoot(state);
        ASSERT_TRUE(awaitTask(FileManager::defaultManager().init()));
        LocalStore::defaultStore().setRoot(state + QStringLiteral("/accounts"));
        openWindow();
        type(find("userField"), variable("DRAFT_TEST_USER"), Qt::Key_Return);
        type(find("passwordField"), variable("DRAFT_TEST_PASSWORD"), Qt::Key_Return);
        ASSERT_TRUE(
            waitFor([this] { return find("mainTabs") && !EntityManager::defaultManager().isLoading(); }));
    }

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
        const auto &login = service.demoLogins().at(0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DRAFT_TEST_STATE", state.path());
        environment.insert("DRAFT_TEST_SERVICE", QString::fromStdString(service.address()));
        environment.insert("DRAFT_TEST_API_KEY", QString::fromStdString(service.apiKey()));
        environment.insert("DRAFT_TEST_CA", QString::fromStdString(service.caFile()));
        environment.insert("DRAFT_TEST_USER", QString::fromStdString(login.username));
        environment.insert("DRAFT_TEST_PASSWORD", QString::fromStdString(login.password));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        child.start(
            QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"),
             QStringLiteral("--gtest_filter=DraftWindowPhase.DISABLED_") + QString::fromLatin1(phase)});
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
