// One main window per desktop session, with the real program: a second start asks the running window
// to show itself and ends, the other ways into the program are not handed over, and the background
// check leaves the checking to a running window.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QElapsedTimer>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const auto program = QStringLiteral(TAVUNA_BIN_DIR "/tavuna");
const auto handedOver = QStringLiteral("a window runs already");

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"TAVUNA_PASSWORD", "TAVUNA_EXIT_AFTER_FIRST_FRAME", "TAVUNA_CA_CERT"})
            environment.remove(name);
        // Nothing listens there: a check that really ran could not complete.
        environment.insert("TAVUNA_SERVICE", "127.0.0.1:9");
        environment.insert("TAVUNA_API_KEY", "key");
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    void TearDown() override {
        if (window.state() != QProcess::NotRunning) {
            window.kill();
            window.waitForFinished();
        }
    }

    // Starts the main window and waits until it is drawn and its tray entry is on the bus.
    void startWindow() {
        window.setProcessEnvironment(environment);
        window.start(program, {});
        ASSERT_TRUE(window.waitForStarted());
        const QString entryName = QStringLiteral("org.kde.StatusNotifierItem-%1-").arg(window.processId());
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QStringList names = QDBusConnection::sessionBus().interface()->registeredServiceNames();
                return std::any_of(names.begin(), names.end(),
                                   [&](const QString &name) { return name.startsWith(entryName); });
            },
            60000))
            << QString::fromUtf8(window.readAllStandardError()).toStdString();
    }
    // What the running window wrote to its log so far.
    QString windowLog() {
        _windowLog += QString::fromUtf8(window.readAllStandardError());
        return _windowLog;
    }

    struct Run {
        int exitCode;
        QString log;
        qint64 milliseconds;
    };
    Run run(const QStringList &arguments, const QProcessEnvironment &extra = {}) {
        QProcessEnvironment runEnvironment = environment;
        for (const QString &key : extra.keys())
            runEnvironment.insert(key, extra.value(key));
        QProcess process;
        process.setProcessEnvironment(runEnvironment);
        QElapsedTimer clock;
        clock.start();
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000)) << "tavuna did not stop";
        const qint64 elapsed = clock.elapsed();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardError()), elapsed};
    }

    QProcessEnvironment environment;
    QProcess window;
    QString _windowLog;
};
} // namespace

TEST_F(SingleInstanceTest, ASecondStartShowsTheRunningWindowAndEnds) {
    startWindow();
    const Run second = run({});
    EXPECT_EQ(second.exitCode, 0) << second.log.toStdString();
    EXPECT_TRUE(second.log.contains(handedOver)) << second.log.toStdString();
    RecordProperty("second_start_ms", int(second.milliseconds));
    EXPECT_TRUE(QTest::qWaitFor([&] { return windowLog().contains("window: shown for another start"); }))
        << windowLog().toStdString();
    EXPECT_EQ(window.state(), QProcess::Running);
}

TEST_F(SingleInstanceTest, TheBackgroundCheckLeavesTheCheckingToARunningWindow) {
    // Alone it tries the unreachable service and fails.
    const Run alone = run({"--background-check"});
    EXPECT_EQ(alone.exitCode, 1) << alone.log.toStdString();

    startWindow();
    const Run beside = run({"--background-check"});
    EXPECT_EQ(beside.exitCode, 0) << beside.log.toStdString();
    EXPECT_TRUE(beside.log.contains("the window is running")) << beside.log.toStdString();
    EXPECT_FALSE(beside.log.contains("api call:")) << beside.log.toStdString();
}

TEST_F(SingleInstanceTest, TheImageViewerIsNotHandedOver) {
    startWindow();
    QProcessEnvironment firstFrameOnly;
    firstFrameOnly.insert("TAVUNA_EXIT_AFTER_FIRST_FRAME", "1");
    const Run viewer = run({"multi_window", "3", "missing.png"}, firstFrameOnly);
    EXPECT_EQ(viewer.exitCode, 0) << viewer.log.toStdString();
    EXPECT_FALSE(viewer.log.contains(handedOver)) << viewer.log.toStdString();
}

TEST_F(SingleInstanceTest, WithoutASessionBusEveryStartStandsAlone) {
    QProcessEnvironment noBus;
    noBus.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    noBus.insert("TAVUNA_EXIT_AFTER_FIRST_FRAME", "1");
    const Run alone = run({}, noBus);
    EXPECT_EQ(alone.exitCode, 0) << alone.log.toStdString();
    EXPECT_TRUE(alone.log.contains("no session bus")) << alone.log.toStdString();
}
