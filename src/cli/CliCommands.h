#pragma once

#include "CliOptions.h"
#include "Net/Response.h"

#include <QCoro/QCoroTask>

// The commands of tavuna-cli. Each completes with the exit status of the process.
class CliCommands {
public:
    // Logs in as the user, then runs the command.
    static QCoro::Task<int> run(CliOptions options, QString password);

private:
    static QCoro::Task<int> dispatch(CliCommand command);

    static int printOwnUser();
    // A full fetch of all stores, then the ordered list of one of them.
    static QCoro::Task<int> printStore(QString name);
    static QCoro::Task<int> printMessages(qint64 chatId);
    static QCoro::Task<int> printUsers(QString search);
    static QCoro::Task<int> send(CliCommand command);
    // Prints what would raise a desktop notification until the time is up (or forever).
    static QCoro::Task<int> watch(std::optional<int> seconds);

    // Writes what failed, with the code, to standard error and gives the matching exit status.
    static int failed(const QString &what, const Response &response);
    static int failed(const QString &what);
};
