/*
 * Runs the current gtest test again in a child process of the same program, on an X server that
 * lives as long as the call. The marker variable set for the child makes onPrivateDisplay() true
 * there, so the child runs the test's body instead of starting another child.
 */
#include "OnPrivateDisplay.h"

#include "PrivateDisplay.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const char *const marker = "TAVUNA_TEST_ON_PRIVATE_DISPLAY";
}

bool onPrivateDisplay() {
    return qEnvironmentVariableIsSet(marker);
}

void runOnPrivateDisplay(const QString &screen, const QProcessEnvironment &extra) {
    PrivateDisplay display(screen);
    ASSERT_TRUE(display.running());
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extra);
    // These entries go in after `extra`, so they win over entries of the same name in it.
    environment.insert(QString::fromLatin1(marker), QStringLiteral("1"));
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    const bool finished = child.waitForFinished(170000);
    const QString output = QString::fromUtf8(child.readAll());
    ASSERT_TRUE(finished) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A filter that matches nothing, or a skipped test, also exits with 0, so the summary must
    // report one passed test.
    EXPECT_TRUE(output.contains(QLatin1String("[  PASSED  ] 1 test"))) << output.toStdString();
}
