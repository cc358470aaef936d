// The ways into the program, as real processes. The image viewer runs without any service
// configuration (the main window and the background check stop without one) and touches neither
// settings nor the download cache.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class ProgramEntriesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char *name : {"config", "cache", "tmp", "runtime"})
            ASSERT_TRUE(QDir(scratch.path()).mkpath(name));
        QFile::setPermissions(scratch.filePath("runtime"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs tavuna with its directories in the scratch directory, with or without a service.
    QProcess &run(const QStringList &arguments, bool configured = false) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", scratch.filePath("config"));
        environment.insert("XDG_CACHE_HOME", scratch.filePath("cache"));
        environment.insert("XDG_RUNTIME_DIR", scratch.filePath("runtime"));
        environment.insert("TMPDIR", scratch.filePath("tmp"));
        for (const char *name : {"TAVUNA_SERVICE", "TAVUNA_API_KEY", "TAVUNA_CA_CERT", "TAVUNA_PASSWORD"})
            environment.remove(name);
        if (configured) {
            // Nothing listens there; nothing may be sent there either.
            environment.insert("TAVUNA_SERVICE", "127.0.0.1:9");
            environment.insert("TAVUNA_API_KEY", "key");
        }
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("TAVUNA_EXIT_AFTER_FIRST_FRAME", "1");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(TAVUNA_BIN_DIR "/tavuna"), arguments);
        EXPECT_TRUE(process.waitForFinished(30000)) << "tavuna did not stop";
        return process;
    }

    // Nothing of the client's own state was created.
    void expectNoStateTouched() {
        EXPECT_FALSE(QFileInfo::exists(scratch.filePath("config/tavuna")));
        EXPECT_FALSE(QFileInfo::exists(scratch.filePath("tmp/images")));
        EXPECT_FALSE(QFileInfo::exists(scratch.filePath("state")));
    }

    QTemporaryDir scratch;
    QProcess process;
};

TEST_F(ProgramEntriesTest, ViewerWithoutPathEndsQuietly) {
    for (const QStringList &arguments : {QStringList{"multi_window"}, QStringList{"multi_window", "3"}}) {
        QProcess &finished = run(arguments);
        EXPECT_EQ(finished.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(finished.exitCode(), 0);
        const QString log = QString::fromUtf8(finished.readAllStandardError());
        EXPECT_TRUE(log.contains("arguments: [" + arguments.join(", ") + "]")) << log.toStdString();
    }
    expectNoStateTouched();
}

TEST_F(ProgramEntriesTest, ViewerShowsItsWindowWithoutSettingsOrNetwork) {
    // A missing file shows an empty viewer; the window still comes up and nothing else happens.
    for (const QString &path :
         {scratch.filePath("missing.png"), QStringLiteral("relative/also-missing.jpg")}) {
        QProcess &finished = run({"multi_window", "3", path});
        EXPECT_EQ(finished.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(finished.exitCode(), 0) << finished.readAllStandardError().toStdString();
    }
    expectNoStateTouched();
}

TEST_F(ProgramEntriesTest, ViewerRefusesAWindowIdThatIsNoNumber) {
    QProcess &finished = run({"multi_window", "three", scratch.filePath("a.png")});
    EXPECT_EQ(finished.exitCode(), 2);
    EXPECT_TRUE(finished.readAllStandardError().contains("tavuna: three is not a window id"));
    expectNoStateTouched();
}

TEST_F(ProgramEntriesTest, UserWithoutPasswordStopsBeforeAnything) {
    for (const QString &entry : {QString(), QStringLiteral("--background-check")}) {
        QStringList arguments{"--state-dir", scratch.filePath("state"), "--user", "anna"};
        if (!entry.isEmpty())
            arguments.append(entry);
        QProcess &finished = run(arguments, true);
        EXPECT_EQ(finished.exitCode(), 2);
        EXPECT_TRUE(
            finished.readAllStandardError().contains("tavuna: --user needs the password in TAVUNA_PASSWORD"));
    }
    expectNoStateTouched();
}
} // namespace
