/*
 * Checks how settings are loaded, read, saved and turned into a theme, using an INI file in a
 * temporary directory and fakes for the keychain and the system brightness. Values set in memory
 * reach storage only through save, which sends the user name and password to the keychain and
 * other keys to the file. A second manager over the same file and keychain plays the part of a
 * restart. The theme tests change the fake brightness and then tell the manager to look again.
 */
#include "Settings/SettingsManager.h"
#include "EventBus/NotifierManager.h"
#include "FakePlatform.h"
#include "Platform/PlatformOverride.h"
#include "Themes/TavunaClassic.h"
#include "Themes/TavunaDark.h"

#include <QCoroTask>
#include <QCoroTimer>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
class SettingsManagerTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    PlatformOverride<CredentialStore> credentials{std::make_unique<FakeCredentialStore>()};
    PlatformOverride<SystemAppearance> appearance{std::make_unique<FakeAppearance>()};

    // This cast and the next are unchecked; they rely on the fakes installed just above.
    FakeCredentialStore &keychain() { return static_cast<FakeCredentialStore &>(*credentials); }
    FakeAppearance &system() { return static_cast<FakeAppearance &>(*appearance); }
    QString iniPath() const { return dir.filePath(QStringLiteral("settings.ini")); }

    // A manager as a fresh process would have it, loaded from the files of this test.
    std::unique_ptr<SettingsManager> loaded() {
        auto settings = std::make_unique<SettingsManager>();
        // Has to come before load, which reads from the file set here.
        settings->setPreferenceFile(iniPath());
        EXPECT_TRUE(QCoro::waitFor(settings->load()));
        return settings;
    }
    // Writes past the manager, as another process would. The QSettings object flushes the value to
    // the file when it goes out of scope, so a later load sees it.
    void store(const QString &key, const QString &value) {
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue(key, value);
    }
    // An empty result also stands for a file that is missing or cannot be opened.
    QByteArray iniBytes() const {
        QFile file(iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// The order matters: the tests compare this list with the start of keys(), element by element.
const QStringList defaultKeys{"pnChats",
                              "pnEvents",
                              "pnNotifications",
                              "eventReminder",
                              "badges",
                              "uiScaling",
                              "unreadNotificationsFirst",
                              "groupNotifications",
                              "keepRunningInTray",
                              "groupChatNames"};
} // namespace

TEST_F(SettingsManagerTest, FreshInstallationHasTheDefaultsInOrderAndNoCredentials) {
    const auto settings = loaded();
    // updateTheme adds the missing theme, in memory only.
    EXPECT_EQ(settings->keys(), QStringList(defaultKeys) << "theme");
    EXPECT_TRUE(settings->getBoolValue("pnChats"));
    EXPECT_TRUE(settings->eventPlatformNotificationsEnabled());
    EXPECT_TRUE(settings->groupNotifications());
    EXPECT_TRUE(settings->sortUnreadNotificationsFirst());
    EXPECT_FALSE(settings->sendOnEnter());
    EXPECT_TRUE(settings->keepRunningInTray());
    EXPECT_TRUE(settings->showNamesInGroupChats());
    // This key and backgroundCheck have no default entry; a key without a value reads as false.
    EXPECT_FALSE(settings->getBoolValue("startAtLogin"));
    EXPECT_FALSE(settings->getBoolValue("backgroundCheck"));
    EXPECT_EQ(settings->eventReminderInMinutes(), 15);
    EXPECT_EQ(settings->getIntValue("uiScaling"), 100);
    EXPECT_DOUBLE_EQ(settings->uiScalingFactor(), 1.0);
    EXPECT_FALSE(settings->hasLoginCredentials());
    EXPECT_EQ(settings->getValue("theme"), "tavunaLight");
    EXPECT_FALSE(settings->currentTheme()->isDark());
    EXPECT_FALSE(settings->notificationTimeLimitFrom().has_value());
    EXPECT_FALSE(QFile::exists(iniPath())) << "load must not write";
}

TEST_F(SettingsManagerTest, BooleanAndIntegerReadings) {
    struct Case {
        std::optional<QString> value;
        bool asBool;
        int asInt;
    };
    // Only the exact text 1 is true, so "true" and "15" both read as false. An integer must be a
    // whole decimal text: "12.5" is not cut to 12 and "0x10" is not read as 16; both give 0.
    const Case cases[] = {
        {"1", true, 1},           {"0", false, 0},    {"true", false, 0}, {"", false, 0},
        {std::nullopt, false, 0}, {"15", false, 15},  {"-3", false, -3},  {"abc", false, 0},
        {"12.5", false, 0},       {"0x10", false, 0},
    };
    SettingsManager settings;
    for (const auto &c : cases) {
        settings.setValue("key", c.value);
        // Names the row in a failure message and keeps a missing value apart from an empty one.
        SCOPED_TRACE(c.value.value_or("<none>").toStdString());
        EXPECT_EQ(settings.getBoolValue("key"), c.asBool);
        EXPECT_EQ(settings.getIntValue("key"), c.asInt);
    }
    EXPECT_FALSE(settings.getValue("neverSet").has_value());
}

TEST_F(SettingsManagerTest, UiScalingFactorIsThePercentageFrom80To120) {
    struct Case {
        std::optional<QString> uiScaling;
        double factor;
    };
    // A percentage outside 80 to 120 falls back to 1.0 instead of being moved to the nearest
    // limit: 79 gives 1.0, not 0.8, and 121 gives 1.0, not 1.2. Text that is not a whole number,
    // such as "110.5", does the same.
    const Case cases[] = {{"100", 1.0}, {"110", 1.1}, {"80", 0.8},   {"120", 1.2},       {"90", 0.9},
                          {"79", 1.0},  {"121", 1.0}, {"130", 1.0},  {"abc", 1.0},       {"110.5", 1.0},
                          {"0", 1.0},   {"", 1.0},    {"-100", 1.0}, {std::nullopt, 1.0}};
    SettingsManager settings;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.uiScaling.value_or("<none>").toStdString());
        settings.setValue("uiScaling", c.uiScaling);
        // Recomputes the factor from the setting and hands it to the current theme, so the two
        // readings below must agree.
        settings.updateUIScalingFactor();
        EXPECT_DOUBLE_EQ(settings.uiScalingFactor(), c.factor);
        EXPECT_DOUBLE_EQ(settings.currentTheme()->scalingFactor(), c.factor);
    }
    // A theme chosen later starts with the factor in force.
    settings.setValue("uiScaling", "110");
    settings.updateUIScalingFactor();
    settings.setValue("theme", "tavunaDark");
    settings.updateTheme();
    EXPECT_EQ(settings.currentTheme()->getElementSize(ATheme::Elements::listItemRow), 76);
}

TEST_F(SettingsManagerTest, WorkingHoursLimit) {
    struct Case {
        std::optional<QString> limit;
        std::optional<int> from;
        std::optional<int> to;
    };
    // The two sides of the dash are read independently, so "x-17" loses its start but keeps 17 as
    // its end. Without a dash the single number is both the first and the last part, so "9" gives
    // 9 for both.
    const Case cases[] = {
        {"8-17", 8, 17},
        {"6-20", 6, 20},
        {"", std::nullopt, std::nullopt},
        {std::nullopt, std::nullopt, std::nullopt},
        {"9", 9, 9},
        {"x-17", std::nullopt, 17},
        {"8-", 8, std::nullopt},
    };
    SettingsManager settings;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.limit.value_or("<none>").toStdString());
        settings.setValue("notificationTimeLimit", c.limit);
        EXPECT_EQ(settings.notificationTimeLimitFrom(), c.from);
        EXPECT_EQ(settings.notificationTimeLimitTo(), c.to);
    }
}

TEST_F(SettingsManagerTest, LoadTakesStoredValuesOverDefaultsAndCredentialsOnlyFromTheKeychain) {
    store("eventReminder", "30");
    store("uiScaling", "120");
    // A key without a default is loaded from the file all the same.
    store("emLastFetchedChats", "1700000000");
    store("password", "from-an-old-file"); // never trusted: credentials live in the keychain
    keychain().entries = {{"username", "anna"}, {"password", "s3cret"}};

    const auto settings = loaded();

    EXPECT_EQ(settings->eventReminderInMinutes(), 30);
    EXPECT_DOUBLE_EQ(settings->uiScalingFactor(), 1.2);
    EXPECT_EQ(settings->getValue("emLastFetchedChats"), "1700000000");
    EXPECT_EQ(settings->getValue("username"), "anna");
    EXPECT_EQ(settings->getValue("password"), "s3cret");
    EXPECT_TRUE(settings->hasLoginCredentials());
    // The defaults keep their places at the front although two of them had stored values; other
    // keys come after them.
    EXPECT_EQ(settings->keys().mid(0, defaultKeys.size()), defaultKeys);
}

// The key exists, but an empty password counts as none, and the user name alone is not enough.
TEST_F(SettingsManagerTest, EmptyPasswordIsNoCredentials) {
    keychain().entries = {{"username", "anna"}, {"password", ""}};
    EXPECT_FALSE(loaded()->hasLoginCredentials());
}

TEST_F(SettingsManagerTest, FirstSaveWritesTheDefaultsUnderTheirOwnNames) {
    const auto settings = loaded();
    // No file existed at load, so the defaults and the added theme all count as unsaved and are
    // written now.
    ASSERT_TRUE(QCoro::waitFor(settings->save()));

    QSettings ini(iniPath(), QSettings::IniFormat);
    const QStringList written = QStringList(defaultKeys) << "theme";
    for (const auto &key : written) {
        EXPECT_EQ(ini.value(key).toString().toStdString(),
                  settings->getValue(key).value_or("<none>").toStdString())
            << key.toStdString();
    }
    // Looks at the raw text too, because reading back through QSettings would undo any escaping or
    // grouping and hide it.
    EXPECT_TRUE(iniBytes().contains("eventReminder=15"));
}

TEST_F(SettingsManagerTest, SaveWritesOnlyWhatChanged) {
    const auto settings = loaded();
    settings->setValue("username", "anna");
    settings->setValue("password", "s3cret");
    ASSERT_TRUE(QCoro::waitFor(settings->save()));
    // One write for the user name and one for the password; the counts below build on these two.
    EXPECT_EQ(keychain().writes, 2);

    // Another process changes a key this one also holds, unchanged here, and adds one of its own.
    store("latestUpdateChecked", "1.2.0");
    settings->setValue("eventReminder", "60");
    ASSERT_TRUE(QCoro::waitFor(settings->save()));

    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value("eventReminder"), "60");
    EXPECT_EQ(ini.value("latestUpdateChecked"), "1.2.0") << "a key this process never held must survive";
    EXPECT_EQ(keychain().writes, 2) << "unchanged credentials are not written again";

    settings->setValue("password", "n3w");
    ASSERT_TRUE(QCoro::waitFor(settings->save()));
    // The count goes from 2 to 3: only the password changed, so the user name is not written
    // again.
    EXPECT_EQ(keychain().writes, 3);
    EXPECT_EQ(keychain().entries["password"], "n3w");
}

TEST_F(SettingsManagerTest, KeySetToNoValueIsDeletedOnSave) {
    store("sendOnEnter", "1");
    keychain().entries = {{"username", "anna"}, {"password", "s3cret"}};
    const auto settings = loaded();
    ASSERT_TRUE(settings->sendOnEnter());

    // No value marks a key for removal. Readings follow at once, while the file and the keychain
    // change only with the save.
    settings->setValue("sendOnEnter", std::nullopt);
    settings->setValue("username", std::nullopt);
    settings->setValue("password", std::nullopt);
    EXPECT_FALSE(settings->sendOnEnter());
    ASSERT_TRUE(QCoro::waitFor(settings->save()));

    EXPECT_FALSE(settings->keys().contains("sendOnEnter"));
    EXPECT_FALSE(QSettings(iniPath(), QSettings::IniFormat).contains("sendOnEnter"));
    // The entries are erased, not overwritten with an empty text.
    EXPECT_TRUE(keychain().entries.empty());
    EXPECT_FALSE(loaded()->hasLoginCredentials());
}

TEST_F(SettingsManagerTest, CredentialsNeverReachThePreferenceFile) {
    const auto settings = loaded();
    settings->setValue("username", "anna.user");
    settings->setValue("password", "correct horse battery");
    ASSERT_TRUE(QCoro::waitFor(settings->save()));

    const auto ini = iniBytes();
    // An empty file would pass the checks that follow without proving anything.
    ASSERT_FALSE(ini.isEmpty());
    EXPECT_FALSE(ini.contains("correct horse")) << ini.toStdString();
    EXPECT_FALSE(ini.contains("anna.user"));
    // The key names must be absent as well, not only their values.
    EXPECT_FALSE(ini.contains("password"));
    EXPECT_FALSE(ini.contains("username"));
    // Shows that the password was really stored: a new manager gets it back, and the file does not
    // hold it.
    const auto reloaded = loaded();
    EXPECT_EQ(reloaded->getValue("password"), "correct horse battery");
}

TEST_F(SettingsManagerTest, WithoutKeychainThePasswordIsNotPersistedAnywhere) {
    keychain().available = false;
    const auto settings = loaded();
    settings->setValue("password", "correct horse battery");
    // Not a failure of the save: the machine simply keeps no credentials.
    EXPECT_TRUE(QCoro::waitFor(settings->save()));
    // Only a password was set here, and that is enough for this to be true.
    EXPECT_TRUE(settings->hasLoginCredentials()) << "the running session keeps it in memory";

    EXPECT_FALSE(iniBytes().contains("correct horse"));
    EXPECT_TRUE(keychain().entries.empty());
    // A new manager stands for a restart: with nothing stored, the password is gone.
    EXPECT_FALSE(loaded()->hasLoginCredentials());
}

namespace {
// A keychain that takes its time, like the real one answering over D-Bus.
class SlowCredentialStore : public FakeCredentialStore {
public:
    // The delay suspends the write, so save returns to its caller unfinished and a second save can
    // start meanwhile. Key and value are taken by value and so stay valid across the suspension.
    QCoro::Task<bool> write(QString key, QString value) override {
        co_await QCoro::sleepFor(std::chrono::milliseconds(20));
        co_return co_await FakeCredentialStore::write(key, value);
    }
};
} // namespace

TEST_F(SettingsManagerTest, OverlappingSavesLeaveTheLastValueSet) {
    // Takes the place of the fixture's store for this test and has to be installed before the
    // manager is loaded and saves. The written entries are therefore read from this store and not
    // through keychain().
    PlatformOverride<CredentialStore> slow{std::make_unique<SlowCredentialStore>()};
    // Hides the fixture's store() helper within this test.
    auto &store = static_cast<SlowCredentialStore &>(*slow);
    const auto settings = loaded();

    settings->setValue("password", "first");
    auto firstSave = settings->save(); // now waiting for the keychain
    // Set while the first save is still writing "first". The second save has to have the last
    // word, whatever the delays of the single writes.
    settings->setValue("password", "second");
    // A removal and a new user name between the two saves show that finishing the first one
    // neither brings back nor drops what was changed after it began.
    settings->setValue("eventReminder", std::nullopt);
    settings->setValue("username", "anna");
    auto secondSave = settings->save();
    // A QCoro task can be moved but not copied, so it is handed over to waitFor.
    EXPECT_TRUE(QCoro::waitFor(std::move(firstSave)));
    EXPECT_TRUE(QCoro::waitFor(std::move(secondSave)));

    EXPECT_EQ(store.entries["password"], "second");
    EXPECT_EQ(store.entries["username"], "anna");
    const auto reloaded = loaded();
    EXPECT_EQ(reloaded->getValue("password"), "second");
    EXPECT_EQ(reloaded->eventReminderInMinutes(), 15) << "deleted, so the default is back";
    EXPECT_FALSE(settings->keys().contains("eventReminder"));
}

TEST_F(SettingsManagerTest, SaveReportsAPreferenceFileThatCannotBeWritten) {
    // A plain file stands where the path needs a directory, so the settings file cannot be created
    // whatever rights the test runs with.
    QFile blocker(dir.filePath("not-a-directory"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsManager settings;
    settings.setPreferenceFile(dir.filePath("not-a-directory/settings.ini"));
    // A file that does not exist is no error for load; only the save below fails.
    ASSERT_TRUE(QCoro::waitFor(settings.load()));
    EXPECT_FALSE(QCoro::waitFor(settings.save()));
}

TEST_F(SettingsManagerTest, ThemeFollowsTheSettingAndTheSystemUnderAuto) {
    struct Case {
        std::optional<QString> theme;
        Brightness system;
        bool dark;
        QString themeAfter;
    };
    // A named theme ignores the system, so tavunaLight stays light on a dark one; only tavunaAuto
    // follows it. An unknown name such as "solarized", or none at all, becomes tavunaLight, and
    // the setting itself is rewritten to that name.
    const Case cases[] = {
        {"tavunaDark", Brightness::light, true, "tavunaDark"},
        {"tavunaLight", Brightness::dark, false, "tavunaLight"},
        {"tavunaClassic", Brightness::dark, false, "tavunaClassic"},
        {"tavunaAuto", Brightness::dark, true, "tavunaAuto"},
        {"tavunaAuto", Brightness::light, false, "tavunaAuto"},
        {"solarized", Brightness::dark, false, "tavunaLight"},
        {std::nullopt, Brightness::dark, false, "tavunaLight"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.theme.value_or("<none>").toStdString());
        // A new manager for each row, so no theme carries over from the row before.
        SettingsManager settings;
        settings.setValue("theme", c.theme);
        // Set before updateTheme, which picks the theme for tavunaAuto by the brightness of that
        // moment.
        system().current = c.system;
        const auto before = settings.currentTheme();
        settings.updateTheme();
        EXPECT_EQ(settings.currentTheme()->isDark(), c.dark);
        EXPECT_EQ(settings.getValue("theme"), c.themeAfter);
        EXPECT_NE(settings.currentTheme(), before) << "every selection makes a new theme object";
    }
}

TEST_F(SettingsManagerTest, BrightnessChangeUnderAutoRebuildsOnce) {
    store("theme", "tavunaAuto");
    store("uiScaling", "110");
    int themeChanges = 0;
    const auto onThemeChanged = makeNotifierCallback([&] { ++themeChanges; });
    // Added before the manager loads, so the zero checked below also shows that loading a stored
    // theme publishes no change.
    NotifierManager::defaultManager().addListener(NotifierEvent::themeChanged, onThemeChanged);
    const auto settings = loaded();
    // The key joins the setting, the brightness in use and the scaling in percent, so it differs
    // whenever one of them does.
    EXPECT_EQ(settings->getThemeKey(), "tavunaAuto_light_110");

    settings->handleBrightnessChange();
    EXPECT_EQ(themeChanges, 0) << "nothing changed";

    // Changing the fake alone does nothing to the manager; it learns of the new brightness through
    // handleBrightnessChange.
    system().current = Brightness::dark;
    settings->handleBrightnessChange();
    EXPECT_EQ(themeChanges, 1);
    EXPECT_TRUE(settings->currentTheme()->isDark());
    EXPECT_DOUBLE_EQ(settings->currentTheme()->scalingFactor(), 1.1);
    EXPECT_EQ(settings->getThemeKey(), "tavunaAuto_dark_110");

    // The theme is already dark, so a repeated notice must not rebuild it or publish again.
    settings->handleBrightnessChange();
    EXPECT_EQ(themeChanges, 1);
}

TEST_F(SettingsManagerTest, BrightnessIsIgnoredUnlessTheThemeIsAutomatic) {
    store("theme", "tavunaLight");
    int themeChanges = 0;
    const auto onThemeChanged = makeNotifierCallback([&] { ++themeChanges; });
    NotifierManager::defaultManager().addListener(NotifierEvent::themeChanged, onThemeChanged);
    const auto settings = loaded();

    system().current = Brightness::dark;
    settings->handleBrightnessChange();
    EXPECT_EQ(themeChanges, 0);
    EXPECT_FALSE(settings->currentTheme()->isDark());
    // The middle part is the brightness of the theme, not of the system: it stays light although
    // the system is dark.
    EXPECT_EQ(settings->getThemeKey(), "tavunaLight_light_100");
}

TEST_F(SettingsManagerTest, SingleInstanceAnswersGetV) {
    // The static getV takes no manager, so the test prepares the shared instance and points it at
    // its own file before loading.
    auto &settings = SettingsManager::defaultManager();
    settings.setPreferenceFile(iniPath());
    keychain().entries = {{"username", "anna"}};
    ASSERT_TRUE(QCoro::waitFor(settings.load()));
    EXPECT_EQ(SettingsManager::getV("username"), "anna");
    EXPECT_EQ(SettingsManager::getV("pnChats"), "1");
    // The keychain holds only a user name, so the password has no value rather than an empty one.
    EXPECT_FALSE(SettingsManager::getV("password").has_value());
}
