#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// What the command line asks for, after the options before the command have been read.
struct CliCommand {
    QString name;
    std::optional<qint64> chatId;    // messages, send
    QString text;                    // send: the message; users: the search
    std::optional<qint64> quoteId;   // send
    std::optional<qint64> replyToId; // send
    QStringList files;               // send
    std::optional<int> seconds;      // watch
};

struct CliOptions {
    QString user;
    QList<std::pair<QString, QString>> settings; // --set KEY=VALUE, in order
    CliCommand command;
};

// Reads the words after the options: the command and its arguments. Returns the reason they
// cannot be used, or an empty text.
QString parseCommand(const QStringList &words, CliCommand &command);

// Reads one --set value.
std::optional<std::pair<QString, QString>> parseSetting(const QString &assignment);
