#include "CliCommands.h"
#include "CliOptions.h"
#include "ExitCode.h"
#include "MemoryCredentialStore.h"
#include "PasswordPrompt.h"

#include "Logging/LogCategories.h"
#include "Net/ServiceConfigurationLoader.h"
#include "Net/ServiceSetup.h"
#include "Settings/SettingsManager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

namespace {

// The exit codes are written out as text here, so a change to the constants must be repeated in
// this help.
const QString commandsHelp = QStringLiteral(
    "Commands (each logs in first; output is one JSON object per line):\n"
    "  login                    the own user\n"
    "  chats | events | notifications\n"
    "                           a full fetch, then that list in its order\n"
    "  messages CHAT_ID         the newest messages of a chat\n"
    "  send CHAT_ID TEXT [--quote ID] [--reply-to ID] [--file PATH]...\n"
    "  users SEARCH             users whose name matches\n"
    "  watch [--seconds N]      one line per new item that would raise a desktop notification\n"
    "The password comes from TAVUNA_PASSWORD, or is asked for on the terminal.\n"
    "Exit status: 0 success, 2 usage error, 3 credentials refused, 4 no answer, 5 other failure.");

// Writes to standard error, which keeps standard output free for the JSON lines, and returns the
// status so that main can return the call directly.
int usageError(const QString &message) {
    std::fprintf(stderr, "tavuna-cli: %s\nTry tavuna-cli --help.\n", qPrintable(message));
    return exitUsage;
}

// Settings live in a throwaway file and credentials in memory: the command line persists nothing.
QCoro::Task<> runAndExit(QString settingsFile, CliOptions options, QString password) {
    CredentialStore::install(std::make_unique<MemoryCredentialStore>());
    auto &settings = SettingsManager::defaultManager();
    settings.setPreferenceFile(settingsFile);
    co_await settings.load();
    // Applied after load() has finished, so that loading cannot replace the values given with
    // --set.
    for (const auto &[key, value] : options.settings) {
        settings.setValue(key, value);
    }
    // Ends app.exec() with the command's result. QCoreApplication::exit has no effect before the
    // loop runs, which is why main starts this coroutine from a timer.
    QCoreApplication::exit(co_await CliCommands::run(std::move(options), std::move(password)));
}

} // namespace

int main(int argc, char *argv[]) {
    usePlainLogLines();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavuna-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVUNA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A headless client of the Tavuna service.\n\n") +
                                     commandsHelp);
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();
    ServiceConfigurationLoader::addOptions(parser);
    const QCommandLineOption userOption(QStringLiteral("user"), QStringLiteral("The user to log in as."),
                                        QStringLiteral("NAME"));
    const QCommandLineOption setOption(QStringLiteral("set"),
                                       QStringLiteral("Overrides a setting for this run (repeatable)."),
                                       QStringLiteral("KEY=VALUE"));
    parser.addOption(userOption);
    parser.addOption(setOption);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do; see above."),
                                 QStringLiteral("COMMAND [ARGS...]"));
    // Options after the command belong to the command.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);

    if (!parser.parse(QCoreApplication::arguments())) {
        return usageError(parser.errorText());
    }
    if (parser.isSet(helpOption)) {
        parser.showHelp(exitSuccess);
    }
    if (parser.isSet(versionOption)) {
        parser.showVersion();
    }

    CliOptions options;
    if (const QString error = parseCommand(parser.positionalArguments(), options.command); !error.isEmpty()) {
        return usageError(error);
    }
    for (const QString &assignment : parser.values(setOption)) {
        const auto setting = parseSetting(assignment);
        if (!setting) {
            return usageError(QStringLiteral("--set needs KEY=VALUE, not \"%1\"").arg(assignment));
        }
        options.settings << *setting;
    }
    // Every command talks to the service, so the configuration must be complete before any runs.
    if (const QString error = ServiceSetup::applyFrom(parser); !error.isEmpty()) {
        return usageError(error);
    }
    options.user = parser.value(userOption);
    if (options.user.isEmpty()) {
        return usageError(QStringLiteral("--user NAME is missing"));
    }
    const std::optional<QString> password = readPassword(options.user);
    if (!password) {
        return usageError(QStringLiteral("no password: set TAVUNA_PASSWORD or run on a terminal"));
    }

    const QTemporaryDir settingsDir;
    if (!settingsDir.isValid()) {
        std::fprintf(stderr, "tavuna-cli: no temporary directory for the settings\n");
        return exitFailure;
    }
    QTimer::singleShot(
        0, [&] { runAndExit(settingsDir.filePath(QStringLiteral("settings.ini")), options, *password); });
    return app.exec();
}
