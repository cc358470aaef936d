/*
 * Checks how UpdateManager asks the server for the newest app version, when it announces one, and
 * what the version dialog says. The update checks set a server answer, await the task and look at
 * the number of newAppVersionAvailable events, at latestAppInfo and at the setting
 * latestUpdateChecked. The flag of checkForAppUpdatesWithInfoDialog is false for the quiet check
 * at start-up and true for one made on request. The dialog texts are tested without a server, from
 * an optional AppInfo.
 */
#include "LoginManagerFixture.h"
#include "Session/UpdateManager.h"

namespace {

// Wraps the app part in an answer with status code 0. The text goes in as it stands, so it can be
// JSON of any type, such as the plain string "0.9.8" in one case below.
std::string offering(const std::string &appJson) {
    return R"({"status":{"code":0},"app":)" + appJson + "}";
}

// One step above 0.9.7, the version the requests report, so it counts as new.
const std::string version098 = offering(
    R"({"version":"0.9.8","infoUrl":"https://example.org/info","downloadUrl":"https://example.org/dl",)"
    R"("fileSize":1024,"sha384":"abc"})");

class AppVersionCheckTest : public LoginManagerFixture {
protected:
    UpdateManager &updates = UpdateManager::defaultManager();
    SettingsManager &settings = SettingsManager::defaultManager();

    // A running total within a test, so a second announcement shows as 2.
    int announced() const { return publishedCount(NotifierEvent::newAppVersionAvailable); }
};

TEST_F(AppVersionCheckTest, AsksForTheNewestVersionOfThisPlatformWithoutSession) {
    server->setAnswer(version098);
    const Response response = awaitTask(updates.fetchLatestAppVersion());

    EXPECT_TRUE(response.success());
    ASSERT_EQ(server->received().size(), 1u);
    EXPECT_EQ(server->received()[0].method, "GET");
    EXPECT_EQ(server->received()[0].target,
              "/v3/latestVersion?version=0.9.7&platform=windows&markupMode=none");
    // Version and platform travel in the query, and no session header may go along, since the
    // question is asked without a session.
    EXPECT_FALSE(server->received()[0].hasHeader("X-TV-SESSION"));
}

TEST_F(AppVersionCheckTest, ANewVersionIsAnnouncedOnceAtStartUpAndAlwaysOnRequest) {
    server->setAnswer(version098);

    EXPECT_TRUE(awaitTask(updates.checkForAppUpdatesWithInfoDialog(false)));
    EXPECT_EQ(announced(), 1);
    // The version is stored when it is announced; the answers without a new version further down
    // must leave this setting unset.
    EXPECT_EQ(settings.getValue(QStringLiteral("latestUpdateChecked")), QStringLiteral("0.9.8"));
    ASSERT_TRUE(updates.latestAppInfo());
    EXPECT_EQ(updates.latestAppInfo()->downloadUrl(), QStringLiteral("https://example.org/dl"));

    // The next start-up stays quiet about the same version.
    EXPECT_FALSE(awaitTask(updates.checkForAppUpdatesWithInfoDialog(false)));
    EXPECT_EQ(announced(), 1);
    // The quiet check also clears what the first one left, so latestAppInfo speaks for the latest
    // check and not for an earlier one.
    EXPECT_FALSE(updates.latestAppInfo());

    // On request the version is announced although it was announced before: the total rises to 2
    // and latestAppInfo is filled again.
    EXPECT_TRUE(awaitTask(updates.checkForAppUpdatesWithInfoDialog(true)));
    EXPECT_EQ(announced(), 2);
    EXPECT_TRUE(updates.latestAppInfo());
}

struct NoNewVersionCase {
    const char *name;
    std::string answer;
};

// Lets GoogleTest print the case by its name instead of the bytes of the struct.
void PrintTo(const NoNewVersionCase &value, std::ostream *out) {
    *out << value.name;
}

class NoNewVersionTest : public AppVersionCheckTest,
                         public ::testing::WithParamInterface<NoNewVersionCase> {};

TEST_P(NoNewVersionTest, IsSilentAtStartUpAndSaysUpToDateOnRequest) {
    server->setAnswer(GetParam().answer);

    EXPECT_FALSE(awaitTask(updates.checkForAppUpdatesWithInfoDialog(false)));
    EXPECT_EQ(announced(), 0);
    // A check on request publishes its event even without news, or the user would get no reply.
    // The result stays false and latestAppInfo stays empty, which is the input that gives the
    // up-to-date texts.
    EXPECT_FALSE(awaitTask(updates.checkForAppUpdatesWithInfoDialog(true)));
    EXPECT_EQ(announced(), 1);
    EXPECT_FALSE(updates.latestAppInfo());
    // Nothing may be stored: several of these answers name 0.9.8, and keeping it could silence the
    // announcement when a proper answer arrives.
    EXPECT_EQ(settings.getValue(QStringLiteral("latestUpdateChecked")), std::nullopt);
}

// All of these count as no new version. The failed answer offers 0.9.8, but its status code 1012
// outweighs the app part. A file size or digest of the wrong type makes the whole offer void, even
// though its version is newer. The case names become part of the test names, where GoogleTest
// allows only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, NoNewVersionTest,
    ::testing::Values(NoNewVersionCase{"same_version", offering(R"({"version":"0.9.7"})")},
                      NoNewVersionCase{"app_not_an_object", offering(R"("0.9.8")")},
                      NoNewVersionCase{"no_app", R"({"status":{"code":0}})"},
                      NoNewVersionCase{"failed", R"({"status":{"code":1012},"app":{"version":"0.9.8"}})"},
                      NoNewVersionCase{"file_size_not_an_integer",
                                       offering(R"({"version":"0.9.8","fileSize":"big"})")},
                      NoNewVersionCase{"digest_not_a_text", offering(R"({"version":"0.9.8","sha384":5})")},
                      NoNewVersionCase{"no_version", offering(R"({"downloadUrl":"https://example.org/dl"})")},
                      NoNewVersionCase{"unreadable", "<html>"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(VersionDialogTextsTest, CurrentVersionInBothLanguages) {
    // An empty optional selects the up-to-date texts, which name neither a version nor a link.
    EXPECT_EQ(versionDialogTitle(std::nullopt, TextLanguage::english),
              QStringLiteral("Your version is up-to-date"));
    EXPECT_EQ(versionDialogText(std::nullopt, TextLanguage::english),
              QStringLiteral("There is no new version available"));
    EXPECT_EQ(versionDialogTitle(std::nullopt, TextLanguage::german),
              QStringLiteral("Ihre Version ist aktuell"));
    EXPECT_EQ(versionDialogText(std::nullopt, TextLanguage::german),
              QStringLiteral("Es ist keine neuere Version verfügbar"));
}

TEST(VersionDialogTextsTest, NewVersionInBothLanguages) {
    // Holds the three fields the text uses; the current version 0.9.7 in the text isn't taken from
    // here.
    const AppInfo info(QJsonObject{{"version", "0.9.8"},
                                   {"infoUrl", "https://example.org/info"},
                                   {"downloadUrl", "https://example.org/dl"}});
    EXPECT_EQ(versionDialogTitle(info, TextLanguage::english), QStringLiteral("New Version available!"));
    EXPECT_EQ(versionDialogText(info, TextLanguage::english),
              QStringLiteral("A new version of the tavuna app is available. You can download it here: "
                             "https://example.org/dl\n\nCurrent version: 0.9.7\nNew version: 0.9.8\n\n"
                             "Additional information are available here: https://example.org/info"));
    EXPECT_EQ(versionDialogTitle(info, TextLanguage::german), QStringLiteral("Neue Version verfügbar!"));
    // The German text is laid out differently: both links stand on lines of their own, while the
    // English text keeps them in the sentence.
    EXPECT_EQ(versionDialogText(info, TextLanguage::german),
              QStringLiteral("Es ist eine neue Version der tavuna App verfügbar. Sie können diese hier "
                             "herunterladen:\n\nhttps://example.org/dl\n\nAktuelle Version: 0.9.7\n"
                             "Neue Version: 0.9.8\n\nWeitere Informationen finden sie hier:\n"
                             "https://example.org/info"));
}

TEST(VersionDialogTextsTest, AbsentFieldsAreWrittenAsEmptyText) {
    const AppInfo info(QJsonObject{{"version", "0.9.8"}});
    // The sentences stay and only the links are missing, so "here: " keeps its trailing blank in
    // both places.
    EXPECT_EQ(versionDialogText(info, TextLanguage::english),
              QStringLiteral("A new version of the tavuna app is available. You can download it here: "
                             "\n\nCurrent version: 0.9.7\nNew version: 0.9.8\n\n"
                             "Additional information are available here: "));
}

} // namespace
