// The settings rows that reach outside the client: the background check's systemd timer, switched
// through a systemd manager of the test's own on the private session bus, and the autostart entry,
// written to the private config directory.
#include "AwaitTask.h"
#include "FakeSystemdManager.h"
#include "QtPrinting.h"
#include "SettingsRowsModel.h"

#include "Platform/AutostartEntry.h"
#include "Platform/BackgroundCheckTimer.h"
#include "Settings/SettingsManager.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {
const auto timer = QStringLiteral("tavuna-background-check.timer");

const QStringList switchedOn{"EnableUnitFiles tavuna-background-check.timer false false", "Reload",
                             "StartUnit tavuna-background-check.timer replace"};
const QStringList switchedOff{"StopUnit tavuna-background-check.timer replace",
                              "DisableUnitFiles tavuna-background-check.timer false", "Reload"};

class DesktopSwitchesTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings().setPreferenceFile(state.filePath("settings.ini"));
        ASSERT_TRUE(awaitTask(settings().load()));
    }
    static SettingsManager &settings() { return SettingsManager::defaultManager(); }
    int row(const char *key) const { return model.rowOf(QString::fromLatin1(key)); }
    bool switchShown(const char *key) const {
        return model.data(model.index(row(key)), SettingsRowsModel::SwitchValueRole).toBool();
    }
    QVariant stored(const char *key) const {
        return QSettings(state.filePath("settings.ini"), QSettings::IniFormat).value(key);
    }

    QTemporaryDir state;
    SettingsRowsModel model;
    QAbstractItemModelTester tester{&model, QAbstractItemModelTester::FailureReportingMode::Fatal};
};
} // namespace

TEST_F(DesktopSwitchesTest, TimerIsEnabledAndStartedThenStoppedAndDisabled) {
    FakeSystemdManager systemd({timer});
    BackgroundCheckTimer backgroundCheck;
    EXPECT_TRUE(awaitTask(backgroundCheck.setEnabled(true)));
    EXPECT_EQ(systemd.calls(), switchedOn);
    EXPECT_TRUE(awaitTask(backgroundCheck.setEnabled(false)));
    EXPECT_EQ(systemd.calls(), switchedOn + switchedOff);
    // Off again: stopping a timer that is not running fails, disabling still succeeds.
    EXPECT_TRUE(awaitTask(backgroundCheck.setEnabled(false)));
    EXPECT_EQ(systemd.calls(), switchedOn + switchedOff + switchedOff);
}

TEST_F(DesktopSwitchesTest, TimerSwitchFailsWithoutTheUnitOrWithoutSystemd) {
    {
        FakeSystemdManager systemd({}); // the package is not installed
        EXPECT_FALSE(awaitTask(BackgroundCheckTimer().setEnabled(true)));
        EXPECT_EQ(systemd.calls(), QStringList{switchedOn.first()});
    }
    // No user manager on the bus at all.
    EXPECT_FALSE(awaitTask(BackgroundCheckTimer().setEnabled(true)));
}

TEST_F(DesktopSwitchesTest, RowShowsTheTimerOffAgainAfterARefusalAndSwitchesItWhenItCan) {
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.toggle(row("backgroundCheck")); // on, but there is no manager to switch the timer
    EXPECT_TRUE(QTest::qWaitFor([&] { return !switchShown("backgroundCheck"); }));
    EXPECT_EQ(changed.size(), 2); // turned on, then back off
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored("backgroundCheck") == "0"; }));

    FakeSystemdManager systemd({timer});
    model.toggle(row("backgroundCheck"));
    EXPECT_TRUE(switchShown("backgroundCheck"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return systemd.calls() == switchedOn; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return stored("backgroundCheck") == "1"; }));
}

TEST_F(DesktopSwitchesTest, QuickSwitchesDoNotInterleaveAndEndInTheLastState) {
    FakeSystemdManager systemd({timer});
    model.toggle(row("backgroundCheck")); // on
    model.toggle(row("backgroundCheck")); // off before the manager answered
    EXPECT_TRUE(QTest::qWaitFor([&] { return systemd.calls() == switchedOn + switchedOff; }))
        << systemd.calls().join("; ").toStdString();
    EXPECT_FALSE(switchShown("backgroundCheck"));
}

TEST_F(DesktopSwitchesTest, StartAtLoginRowWritesAndRemovesTheAutostartEntry) {
    ASSERT_TRUE(AutostartEntry::path().startsWith(qEnvironmentVariable("XDG_CONFIG_HOME")));
    model.toggle(row("startAtLogin"));
    EXPECT_TRUE(AutostartEntry::exists());
    EXPECT_TRUE(switchShown("startAtLogin"));
    model.toggle(row("startAtLogin"));
    EXPECT_FALSE(AutostartEntry::exists());
    EXPECT_FALSE(switchShown("startAtLogin"));
}

TEST_F(DesktopSwitchesTest, StartAtLoginGoesBackOffWhenTheEntryCannotBeWritten) {
    // A file where the autostart folder belongs.
    const QString folder = QFileInfo(AutostartEntry::path()).path();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.toggle(row("startAtLogin"));
    EXPECT_FALSE(switchShown("startAtLogin"));
    EXPECT_EQ(settings().getValue("startAtLogin"), "0");
    EXPECT_EQ(changed.size(), 2);
    blocker.remove();
}
