/*
 * Declares the command line options and puts the parsed ones into effect. apply checks the user
 * name and password first, then redirects the preference file, the cache and the local stores, and
 * installs the run's credentials last. It belongs before the loading of the settings, which reads
 * both the preference file and the credential store chosen here.
 */
#include "Session/StartupOptions.h"

#include "Files/FileManager.h"
#include "Session/EntryPoint.h"
#include "Settings/RunOnlyCredentialStore.h"
#include "Settings/SettingsManager.h"
#include "Store/LocalStore.h"

#include <QCommandLineParser>
#include <QDir>

namespace {
const auto stateDirOption = QStringLiteral("state-dir");
const auto userOption = QStringLiteral("user");
} // namespace

void StartupOptions::addOptions(QCommandLineParser &parser) {
    parser.addOption(
        QCommandLineOption(stateDirOption,
                           QStringLiteral("Keep the settings (DIR/settings.ini), the download cache and the "
                                          "accounts' stored chats and drafts in DIR."),
                           QStringLiteral("DIR")));
    parser.addOption(QCommandLineOption(
        userOption,
        QStringLiteral("Sign in as NAME for this run only, with the password in %1; neither is stored.")
            .arg(passwordVariable),
        QStringLiteral("NAME")));
    // Only declared here; apply does not act on it.
    parser.addOption(
        QCommandLineOption(EntryPoint::backgroundCheckOption,
                           QStringLiteral("Check once for news, raise desktop notifications "
                                          "and exit: 0 when the check completed, 1 otherwise.")));
}

QString StartupOptions::apply(const QCommandLineParser &parser, const QProcessEnvironment &environment) {
    std::optional<QString> password;
    if (parser.isSet(userOption)) {
        if (parser.value(userOption).isEmpty())
            return QStringLiteral("--user needs a user name");
        // An unset variable reads as an empty text, so a missing and an empty password are refused
        // alike.
        password = environment.value(passwordVariable);
        if (password->isEmpty())
            return QStringLiteral("--user needs the password in %1").arg(passwordVariable);
    }

    if (parser.isSet(stateDirOption)) {
        // Made absolute, so a later change of the working directory does not matter: "work" given
        // in /tmp puts the settings at /tmp/work/settings.ini.
        const QString directory = QDir(parser.value(stateDirOption)).absolutePath();
        if (!QDir().mkpath(directory))
            return QStringLiteral("the state directory %1 cannot be created").arg(directory);
        SettingsManager::defaultManager().setPreferenceFile(directory + QStringLiteral("/settings.ini"));
        FileManager::defaultManager().setCacheRoot(directory);
        LocalStore::defaultStore().setRoot(directory + QStringLiteral("/accounts"));
    }

    // Set only with --user; otherwise the credential store in use stays.
    if (password)
        CredentialStore::install(
            std::make_unique<RunOnlyCredentialStore>(parser.value(userOption), *password));
    return {};
}
