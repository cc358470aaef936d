// The real program, signed in to the local service: SIGTERM and SIGINT end it the way closing the
// window does, with the account's store written and closed (SQLite folds and removes a file's WAL
// when its last connection closes cleanly).
#include "ServiceProcess.h"
#include "SignedInClient.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// The name also becomes the suffix of the generated test's name, so it must be unique and hold
// only letters, digits and underscores.
struct Termination {
    const char *name;
    int signal;
};

void PrintTo(const Termination &termination, std::ostream *out) {
    *out << termination.name;
}

class QuitOnSignalTest : public ::testing::TestWithParam<Termination> {};

TEST_P(QuitOnSignalTest, EndsNormallyWithTheStoreClosed) {
    ServiceProcess service({"--seed", "demo"});
    QTemporaryDir state;

    QProcess client;
    QProcessEnvironment extra;
    extra.insert("QT_LOGGING_RULES", "tavuna.store.debug=true");
    startSignedInClient(client, service, state.path(), extra);
    QByteArray log;
    // Ends early when the client exits, so a failed start does not use up the full minute.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each read empties the buffer, so the pieces are joined; a message split across two
            // reads is still found.
            log += client.readAllStandardError();
            return log.contains("store opened") || client.state() == QProcess::NotRunning;
        },
        60000));
    // Must hold before the signal is sent: for a client that has already exited, processId() is 0,
    // and kill() with 0 would signal the test's own process group.
    ASSERT_TRUE(log.contains("store opened")) << log.toStdString();

    ::kill(pid_t(client.processId()), GetParam().signal);
    ASSERT_TRUE(client.waitForFinished(10000));
    log += client.readAllStandardError();
    // A process killed by the signal's default action would be reported as CrashExit, so
    // NormalExit shows that the client handled it.
    EXPECT_EQ(client.exitStatus(), QProcess::NormalExit) << log.toStdString();
    EXPECT_EQ(client.exitCode(), 0);
    EXPECT_FALSE(log.contains("did not finish writing in time"));

    // The account folder's name is not known here, so it is looked up; the fresh state directory
    // must hold exactly one.
    const QStringList accounts =
        QDir(state.filePath("accounts")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(accounts.size(), 1);
    const QDir account(state.filePath("accounts/" + accounts.first()));
    // The databases must exist first, since a missing WAL file proves nothing about a store that
    // was never created.
    EXPECT_TRUE(QFileInfo::exists(account.filePath("cache.db")));
    EXPECT_TRUE(QFileInfo::exists(account.filePath("outbox.db")));
    EXPECT_FALSE(QFileInfo::exists(account.filePath("cache.db-wal"))) << "the cache was not closed";
    EXPECT_FALSE(QFileInfo::exists(account.filePath("outbox.db-wal"))) << "the outbox was not closed";
}

INSTANTIATE_TEST_SUITE_P(Signals, QuitOnSignalTest,
                         ::testing::Values(Termination{"Terminate", SIGTERM},
                                           Termination{"Interrupt", SIGINT}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
