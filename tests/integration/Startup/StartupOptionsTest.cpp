// The options of a run: the state directory and credentials that hold for this run only.
#include "Session/StartupOptions.h"

#include "AwaitTask.h"
#include "FakePlatform.h"
#include "Files/FileManager.h"
#include "Platform/PlatformOverride.h"
#include "Settings/SettingsManager.h"
#include "Store/LocalStore.h"

#include <QCommandLineParser>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Passes every call to a store the test keeps: the run's own credentials replace (and delete)
// whatever store is installed, and the test must still see what reached the keyring.
class ForwardingCredentialStore : public CredentialStore {
public:
    // The target is kept by reference and not owned, so it has to outlive this store. That lets
    // the test go on reading its counters after the forwarder itself has been replaced and
    // deleted.
    explicit ForwardingCredentialStore(CredentialStore &target)
        : _target(target) {}
    QCoro::Task<std::optional<QString>> read(QString key) override { return _target.read(std::move(key)); }
    QCoro::Task<bool> write(QString key, QString value) override {
        return _target.write(std::move(key), std::move(value));
    }
    QCoro::Task<bool> remove(QString key) override { return _target.remove(std::move(key)); }

private:
    CredentialStore &_target;
};

// Each test gets a fresh scratch directory and fake keyring, calls apply() first and then looks at
// the default managers, which is where the options take effect.
class StartupOptionsTest : public ::testing::Test {
protected:
    // Parses the arguments as the program does and puts them into effect.
    QString apply(const QStringList &arguments, const QString &password = {}) {
        QCommandLineParser parser;
        StartupOptions::addOptions(parser);
        // QCommandLineParser::parse() reports a failure through its return value, whereas
        // process() would end the whole test program. The first argument is taken as the program
        // name and skipped.
        EXPECT_TRUE(parser.parse(QStringList{"tavuna"} + arguments)) << parser.errorText().toStdString();
        QProcessEnvironment environment;
        // Null and empty differ here: the default argument leaves the variable unset, while ""
        // sets it to an empty value. Both cases are tested below.
        if (!password.isNull())
            environment.insert(StartupOptions::passwordVariable, password);
        // The result is the error text, so an empty string means that the options were accepted.
        return StartupOptions::apply(parser, environment);
    }

    QTemporaryDir scratch;
    // Stands for the user's keyring: what reaches it is stored for good.
    FakeCredentialStore stored;
    // Declared after the store it forwards to: members are destroyed in reverse order, so the
    // reference inside the forwarder stays valid until the override is gone.
    PlatformOverride<CredentialStore> keyring{std::make_unique<ForwardingCredentialStore>(stored)};
};

TEST_F(StartupOptionsTest, StateDirHoldsSettingsFileAndCache) {
    // Neither "state" nor "nested" exists yet in the scratch directory, so saving works only if
    // the missing levels are created.
    const QString state = scratch.filePath("state/nested");
    ASSERT_EQ(apply({"--state-dir", state}), QString());
    EXPECT_EQ(LocalStore::defaultStore().root(), state + "/accounts");

    auto &settings = SettingsManager::defaultManager();
    EXPECT_EQ(settings.preferenceFile(), state + "/settings.ini");
    ASSERT_TRUE(awaitTask(FileManager::defaultManager().init()));
    EXPECT_TRUE(FileManager::defaultManager().cacheDirectory().startsWith(state + "/"));

    ASSERT_TRUE(awaitTask(settings.load()));
    settings.setValue("emLastFetchedChats", QStringLiteral("1700000000"));
    ASSERT_TRUE(awaitTask(settings.save()));
    // A separate QSettings reads the file from disk, so the value cannot come from the manager's
    // memory.
    QSettings written(state + "/settings.ini", QSettings::IniFormat);
    EXPECT_EQ(written.value("emLastFetchedChats").toString(), "1700000000");
}

TEST_F(StartupOptionsTest, RunCredentialsSignInButAreNeverStored) {
    const QString state = scratch.filePath("state");
    ASSERT_EQ(apply({"--state-dir", state, "--user", "anna"}, "s3cret pw"), QString());

    auto &settings = SettingsManager::defaultManager();
    ASSERT_TRUE(awaitTask(settings.load()));
    EXPECT_TRUE(settings.hasLoginCredentials());
    EXPECT_EQ(settings.getValue(SettingsManager::usernameKey), "anna");
    EXPECT_EQ(settings.getValue(SettingsManager::passwordKey), "s3cret pw");

    // What a login screen or a refused password would do during the run.
    settings.setValue(SettingsManager::passwordKey, QStringLiteral("changed"));
    settings.setValue("pnChats", QStringLiteral("0"));
    ASSERT_TRUE(awaitTask(settings.save()));

    // The counters matter besides the entries: a password written and then removed again would
    // leave the entries empty as well.
    EXPECT_EQ(stored.writes, 0);
    EXPECT_EQ(stored.removals, 0);
    EXPECT_TRUE(stored.entries.empty());
    QFile file(state + "/settings.ini");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched, so a credential is found under whatever key it was saved. The
    // "pnChats=0" check proves that the save reached this file.
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("pnChats=0")) << content.toStdString();
    EXPECT_FALSE(content.contains("anna"));
    EXPECT_FALSE(content.contains("s3cret"));
    EXPECT_FALSE(content.contains("changed"));
}

TEST_F(StartupOptionsTest, UserWithoutPasswordIsAnError) {
    EXPECT_EQ(apply({"--user", "anna"}), "--user needs the password in TAVUNA_PASSWORD");
    EXPECT_EQ(apply({"--user", "anna"}, ""), "--user needs the password in TAVUNA_PASSWORD");
    EXPECT_EQ(apply({"--user", ""}, "pw"), "--user needs a user name");
}

TEST_F(StartupOptionsTest, StoredCredentialsStayWhenNoRunCredentialsAreGiven) {
    // No --user is given below, so the forwarder stays installed and load() must find these
    // entries through it.
    stored.entries = {{"username", "ben"}, {"password", "kept"}};
    ASSERT_EQ(apply({"--state-dir", scratch.filePath("state")}), QString());
    auto &settings = SettingsManager::defaultManager();
    ASSERT_TRUE(awaitTask(settings.load()));
    EXPECT_EQ(settings.getValue(SettingsManager::usernameKey), "ben");
}
} // namespace
