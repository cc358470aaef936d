// The shared start-up, in this process: the default locale from the system's, the settings, the
// download cache.
#include "Session/AppStartup.h"

#include "AwaitTask.h"
#include "FakeNotificationPlatform.h"
#include "FakePlatform.h"
#include "Files/FileManager.h"
#include "Localization/DefaultLocale.h"
#include "Platform/PlatformOverride.h"
#include "Settings/SettingsManager.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One value of LC_ALL and the default locale it leads to, for example de_AT.UTF-8 and de_AT.
struct LocaleCase {
    QString systemLocale; // LC_ALL
    QString defaultLocale;
};

void PrintTo(const LocaleCase &value, std::ostream *out) {
    *out << '"' << value.systemLocale.toStdString() << '"';
}

class InitHelperTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    // Settings and cache belong to the whole process, so both are pointed at the scratch directory
    // before initHelper uses them.
    void SetUp() override {
        SettingsManager::defaultManager().setPreferenceFile(scratch.filePath("settings.ini"));
        FileManager::defaultManager().setCacheRoot(scratch.path());
    }

    QTemporaryDir scratch;
    // Stands in for the desktop's keyring while the test runs.
    PlatformOverride<CredentialStore> keyring{std::make_unique<FakeCredentialStore>()};
};

TEST_P(InitHelperTest, SetsTheDefaultLocaleFromTheSystem) {
    // LC_ALL outranks LANG and the other LC_ variables, so the machine's own locale does not
    // affect the result. It stays set in the process, and each case overwrites it before the
    // start-up reads it.
    qputenv("LC_ALL", GetParam().systemLocale.toUtf8());
    ASSERT_TRUE(awaitTask(AppStartup::initHelper()));
    EXPECT_EQ(DefaultLocale::current(), GetParam().defaultLocale);
    // ICU keeps a default of its own form, which has to name the same locale.
    EXPECT_EQ(QString::fromLatin1(DefaultLocale::icuLocale().getName()), GetParam().defaultLocale);
}

// The encoding and the modifier are dropped while the script stays: sr_Latn_RS.UTF-8@latin becomes
// sr_Latn_RS. C and POSIX, with or without an encoding, give en_ISO, and the undetermined und
// falls back to en_US.
INSTANTIATE_TEST_SUITE_P(SystemLocales, InitHelperTest,
                         ::testing::Values(LocaleCase{"und", "en_US"}, LocaleCase{"de-AT", "de_AT"},
                                           LocaleCase{"de_AT.UTF-8", "de_AT"},
                                           LocaleCase{"sr_Latn_RS.UTF-8@latin", "sr_Latn_RS"},
                                           LocaleCase{"C", "en_ISO"}, LocaleCase{"POSIX", "en_ISO"},
                                           LocaleCase{"C.UTF-8", "en_ISO"}));

// The variables are added from weakest to strongest, so each new one must win over those already
// there. The environment is passed in, which keeps the process's own variables out of it.
TEST(AppStartupTest, SystemLocaleNameFollowsThePosixOrder) {
    QProcessEnvironment environment;
    EXPECT_EQ(AppStartup::systemLocaleName(environment), "C");
    environment.insert("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(AppStartup::systemLocaleName(environment), "fr_FR");
    environment.insert("LC_TIME", "de_DE.UTF-8");
    EXPECT_EQ(AppStartup::systemLocaleName(environment), "de_DE");
    environment.insert("LC_ALL", "nb_NO");
    EXPECT_EQ(AppStartup::systemLocaleName(environment), "nb_NO");
}

TEST(AppStartupTest, InitHelperLoadsSettingsAndSetsUpTheCache) {
    QTemporaryDir scratch;
    PlatformOverride<CredentialStore> keyring{std::make_unique<FakeCredentialStore>()};
    {
        // QSettings writes its changes at the latest when destroyed, so the inner block makes sure
        // the values are on disk before initHelper loads them.
        QSettings file(scratch.filePath("settings.ini"), QSettings::IniFormat);
        file.setValue("emLastFetchedChats", "1");
        file.setValue("pnChats", "0");
    }
    SettingsManager::defaultManager().setPreferenceFile(scratch.filePath("settings.ini"));
    FileManager::defaultManager().setCacheRoot(scratch.path());

    ASSERT_TRUE(awaitTask(AppStartup::initHelper()));
    EXPECT_EQ(SettingsManager::getV("emLastFetchedChats"), "1");
    // The stored text 0 reads as false.
    EXPECT_FALSE(SettingsManager::defaultManager().getBoolValue("pnChats"));
    // The slash demands a directory below the scratch path, not one beside it whose name merely
    // begins the same.
    EXPECT_TRUE(FileManager::defaultManager().cacheDirectory().startsWith(scratch.path() + "/"));
}
// The window draws its first frame without waiting for the desktop notifications, and sets them
// up afterwards.
TEST(AppStartupTest, DesktopNotificationsCanBeSetUpAfterTheRest) {
    QTemporaryDir scratch;
    PlatformOverride<CredentialStore> keyring{std::make_unique<FakeCredentialStore>()};
    PlatformOverride<ToastService> toasts{std::make_unique<RecordingToastService>()};
    PlatformOverride<NotificationService> notifications{std::make_unique<RecordingNotificationService>()};
    // Refers to the object the override owns, so it is valid only while notifications lives.
    auto &service = static_cast<RecordingNotificationService &>(*notifications);
    SettingsManager::defaultManager().setPreferenceFile(scratch.filePath("settings.ini"));
    FileManager::defaultManager().setCacheRoot(scratch.path());

    ASSERT_TRUE(awaitTask(AppStartup::initHelper(AppStartup::DesktopNotifications::later)));
    EXPECT_TRUE(FileManager::defaultManager().cacheDirectory().startsWith(scratch.path() + "/"));
    // An empty handler shows that the notification setup has not run, although the cache is
    // already in place.
    EXPECT_FALSE(service.onActivation);

    awaitTask(AppStartup::initDesktopNotifications());
    EXPECT_TRUE(service.onActivation);
}
} // namespace
