#include "CliCommands.h"

#include "ExitCode.h"
#include "Session/LoginManager.h"

#include <cstdio>

QCoro::Task<int> CliCommands::run(CliOptions options, QString password) {
    const Response login = co_await LoginManager::defaultManager().login(options.user, password);
    if (!login.success()) {
        co_return failed(QStringLiteral("login"), login);
    }
    co_return co_await dispatch(options.command);
}

// The command is taken by value so that the coroutine frame owns it; `name` refers into that copy
// and stays valid across each co_await.
QCoro::Task<int> CliCommands::dispatch(CliCommand command) {
    const QString &name = command.name;
    if (name == QStringLiteral("login")) {
        co_return printOwnUser();
    }
    if (name == QStringLiteral("chats") || name == QStringLiteral("events") ||
        name == QStringLiteral("notifications")) {
        co_return co_await printStore(name);
    }
    if (name == QStringLiteral("messages")) {
        // The dereference needs a chat id; parseCommand() accepts "messages" only after setting
        // one.
        co_return co_await printMessages(*command.chatId);
    }
    if (name == QStringLiteral("send")) {
        co_return co_await send(command);
    }
    if (name == QStringLiteral("users")) {
        co_return co_await printUsers(command.text);
    }
    if (name == QStringLiteral("watch")) {
        co_return co_await watch(command.seconds);
    }
    co_return failed(QStringLiteral("unknown command ") + name);
}

int CliCommands::failed(const QString &what, const Response &response) {
    std::fprintf(stderr, "tavuna-cli: %s failed with code %d\n", qPrintable(what), response.errorCode());
    // A successful response can still belong to a failed step; exitCodeFor() would turn it into 0,
    // so exitFailure is given instead.
    return response.success() ? int(exitFailure) : exitCodeFor(response);
}

int CliCommands::failed(const QString &what) {
    std::fprintf(stderr, "tavuna-cli: %s\n", qPrintable(what));
    return exitFailure;
}
