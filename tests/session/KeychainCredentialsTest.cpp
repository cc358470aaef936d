// Credentials against the real Secret Service: these cases run on a private session bus with an
// unlocked keyring of their own (see tests/support/with-session-bus).
#include "CapturedLog.h"
#include "Platform/KeychainCredentialStore.h"
#include "Settings/SettingsManager.h"

#include <QCoroTask>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Checks where login credentials end up: in the keyring when there is one, and on disk in plain
// text in neither case. The settings checks save through one manager and read back through a new
// one on the same file, so what is found comes from storage and not from memory; the folder and
// HOME are then searched for the secret's bytes. The last cases point the session bus address at a
// bus without a keyring, or at no bus, before the first settings are loaded.
const QString password = QStringLiteral("pässwörd ✓ with spaces & symbols");

// Files below `root` that hold `secret` as plain UTF-8.
QStringList filesContaining(const QString &root, const QString &secret) {
    QStringList found;
    // Hidden and system entries are asked for because with QDir::Files alone the iterator skips
    // them, and a secret there would go unnoticed.
    QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(secret.toUtf8())) {
            found << file.fileName();
        }
    }
    return found;
}

// The file has to be set before load() is called. The caller owns the manager, and each call gives
// a new one without earlier values in memory.
std::unique_ptr<SettingsManager> loadedFrom(const QString &iniPath) {
    auto settings = std::make_unique<SettingsManager>();
    settings->setPreferenceFile(iniPath);
    EXPECT_TRUE(QCoro::waitFor(settings->load()));
    return settings;
}

} // namespace

TEST(KeychainCredentials, EntriesRoundTripThroughTheKeyring) {
    KeychainCredentialStore store;
    EXPECT_FALSE(QCoro::waitFor(store.read("password")).has_value());

    ASSERT_TRUE(QCoro::waitFor(store.write("password", password)));
    EXPECT_EQ(QCoro::waitFor(store.read("password")), password);
    ASSERT_TRUE(QCoro::waitFor(store.write("password", "second")));
    EXPECT_EQ(QCoro::waitFor(store.read("password")), "second");
    // Entries of other services are separate.
    EXPECT_FALSE(QCoro::waitFor(KeychainCredentialStore("another-app").read("password")).has_value());

    EXPECT_TRUE(QCoro::waitFor(store.remove("password")));
    EXPECT_FALSE(QCoro::waitFor(store.read("password")).has_value());
    EXPECT_TRUE(QCoro::waitFor(store.remove("password"))) << "removing what is gone is not an error";
}

TEST(KeychainCredentials, SettingsKeepCredentialsInTheKeyringOnly) {
    QTemporaryDir dir;
    const auto ini = dir.filePath("settings.ini");
    {
        // The block ends the first manager's life before the second one loads, so nothing is
        // carried over in memory.
        const auto settings = loadedFrom(ini);
        EXPECT_FALSE(settings->hasLoginCredentials());
        settings->setValue("username", "anna.user");
        settings->setValue("password", password);
        ASSERT_TRUE(QCoro::waitFor(settings->save()));
    }

    const auto reloaded = loadedFrom(ini);
    EXPECT_EQ(reloaded->getValue("username"), "anna.user");
    EXPECT_EQ(reloaded->getValue("password"), password);
    EXPECT_TRUE(reloaded->hasLoginCredentials());
    EXPECT_TRUE(QFile::exists(ini));
    // The user name is kept out of the ini file as well, though getValue() just returned it.
    EXPECT_EQ(filesContaining(dir.path(), "anna.user"), QStringList());
    EXPECT_EQ(filesContaining(dir.path(), password), QStringList());
    EXPECT_EQ(filesContaining(qEnvironmentVariable("HOME"), password), QStringList())
        << "the keyring encrypts";

    // Logging out clears both entries.
    reloaded->setValue("username", std::nullopt);
    reloaded->setValue("password", std::nullopt);
    // Setting nothing changes the manager; this save is what carries the removal to storage, which
    // a third manager then confirms.
    ASSERT_TRUE(QCoro::waitFor(reloaded->save()));
    const auto afterLogout = loadedFrom(ini);
    EXPECT_FALSE(afterLogout->getValue("username").has_value());
    EXPECT_FALSE(afterLogout->hasLoginCredentials());
}

namespace {
// A session bus without a Secret Service and without any service it could start on demand.
class BusWithoutKeyring {
public:
    BusWithoutKeyring() {
        QFile config(_dir.filePath("bus.conf"));
        EXPECT_TRUE(config.open(QIODevice::WriteOnly));
        // No service directory is listed, so the daemon has no service files to start a keyring
        // from; any name may still be owned.
        config.write(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=)" +
                     _dir.path().toUtf8() + R"(</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)");
        config.close();
        // --nofork keeps the daemon the direct child that terminate() reaches, and
        // --print-address=1 writes the address it chose to standard output, read below as one
        // line.
        _daemon.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
        EXPECT_TRUE(_daemon.waitForStarted());
        EXPECT_TRUE(_daemon.waitForReadyRead(10000));
        address = QString::fromUtf8(_daemon.readLine()).trimmed();
    }
    ~BusWithoutKeyring() {
        _daemon.terminate();
        _daemon.waitForFinished();
    }
    QString address;

private:
    // Declared before the daemon, so the folder with its config and socket is removed after the
    // process object is gone.
    QTemporaryDir _dir;
    QProcess _daemon;
};
} // namespace

// The parameter tells whether a bus exists: true for one without a Secret Service, false for an
// address nothing listens on.
class KeychainMissing : public ::testing::TestWithParam<bool> {};

// Each case runs in a process of its own, so the bus address set here is the first one the keychain
// library sees.
TEST_P(KeychainMissing, PasswordIsNotPersistedAndNeverWrittenInPlainText) {
    const bool busExists = GetParam();
    std::unique_ptr<BusWithoutKeyring> bus;
    QTemporaryDir dir;
    if (busExists) {
        bus = std::make_unique<BusWithoutKeyring>();
        ASSERT_FALSE(bus->address.isEmpty());
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address.toUtf8());
    } else {
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + dir.filePath("no-bus")).toUtf8());
    }
    const auto ini = dir.filePath("settings.ini");

    // Capture starts before the settings exist, so that warnings from loading are held too.
    LogCapture log;
    const auto settings = loadedFrom(ini);
    settings->setValue("password", password);
    EXPECT_TRUE(QCoro::waitFor(settings->save())) << "a machine without keyring is not a failed save";
    EXPECT_TRUE(settings->hasLoginCredentials()) << "the running session still has the password";

    // A new manager has no password, which shows that the one above held it in memory alone.
    EXPECT_FALSE(loadedFrom(ini)->hasLoginCredentials());
    EXPECT_TRUE(QFile::exists(ini));
    EXPECT_EQ(filesContaining(dir.path(), password), QStringList());
    EXPECT_EQ(filesContaining(qEnvironmentVariable("HOME"), password), QStringList());
    EXPECT_TRUE(log.logged("tavuna.settings", QtWarningMsg, "password is not persisted"))
        << log.lines().join('\n').toStdString();
    EXPECT_FALSE(log.lines().join('\n').contains(password));
}

INSTANTIATE_TEST_SUITE_P(NoKeyring, KeychainMissing, ::testing::Values(true, false), [](const auto &info) {
    return info.param ? "BusWithoutSecretService" : "NoBusAtAll";
});
