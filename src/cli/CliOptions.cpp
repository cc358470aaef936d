/*
 * Turns the words of the command line into a CliCommand. parseCommand() checks the command's name
 * and fixed arguments, then passes the remaining words of "send" and "watch" to their own option
 * parsers, which share CommandOptions as a cursor. Errors travel up as texts, and an empty text
 * means success. The command is filled in along the way, so after an error it may be partly set.
 */
#include "CliOptions.h"

namespace {

// The whole text must be a decimal number that fits 64 bits: "12" and "-12" pass, "12a" and an
// empty text give nullopt.
std::optional<qint64> parseId(const QString &text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Walks the options of a command: "--name VALUE" or "--name=VALUE".
class CommandOptions {
public:
    explicit CommandOptions(QStringList words)
        : _words(std::move(words)) {}

    bool atEnd() const { return _index >= _words.size(); }

    // The next option's name and value; an error text when it has no value or is no option.
    QString next(QString &name, QString &value) {
        // Moves past the word even when it turns out to be an error. The caller must check atEnd()
        // first, as at() requires a valid index.
        const QString word = _words.at(_index++);
        if (!word.startsWith(QStringLiteral("--"))) {
            return QStringLiteral("unexpected argument \"%1\"").arg(word);
        }
        const qsizetype equals = word.indexOf(QLatin1Char('='));
        // Only the first equals sign separates: "--file=a=b" has it at index 6, giving the name
        // "file" and the value "a=b". Without one, indexOf() returns -1 and the value comes from
        // the next word.
        if (equals > 0) {
            name = word.mid(2, equals - 2);
            value = word.mid(equals + 1);
            return {};
        }
        name = word.mid(2);
        if (atEnd()) {
            return QStringLiteral("--%1 needs a value").arg(name);
        }
        // The next word is the value whatever it looks like, so "--file --quote" names a file
        // called "--quote".
        value = _words.at(_index++);
        return {};
    }

private:
    QStringList _words;
    qsizetype _index = 0;
};

QString parseSendOptions(const QStringList &words, CliCommand &command) {
    CommandOptions options(words);
    while (!options.atEnd()) {
        QString name;
        QString value;
        if (QString error = options.next(name, value); !error.isEmpty()) {
            return error;
        }
        // Files are handled before the number check because their values are paths. They add up
        // over repeated options, while a repeated --quote or --reply-to keeps the last id.
        if (name == QStringLiteral("file")) {
            command.files << value;
            continue;
        }
        const auto id = parseId(value);
        if (!id) {
            return QStringLiteral("--%1 needs a message id, not \"%2\"").arg(name, value);
        }
        if (name == QStringLiteral("quote")) {
            command.quoteId = id;
        } else if (name == QStringLiteral("reply-to")) {
            command.replyToId = id;
        } else {
            return QStringLiteral("send has no option --%1").arg(name);
        }
    }
    return {};
}

QString parseWatchOptions(const QStringList &words, CliCommand &command) {
    CommandOptions options(words);
    while (!options.atEnd()) {
        QString name;
        QString value;
        if (QString error = options.next(name, value); !error.isEmpty()) {
            return error;
        }
        if (name != QStringLiteral("seconds")) {
            return QStringLiteral("watch has no option --%1").arg(name);
        }
        bool ok = false;
        const int seconds = value.toInt(&ok, 10);
        // Zero, negative numbers and texts such as "5s" are refused. Without the option, `seconds`
        // stays unset, which is different from a limit of 0.
        if (!ok || seconds <= 0) {
            return QStringLiteral("--seconds needs a positive number, not \"%1\"").arg(value);
        }
        command.seconds = seconds;
    }
    return {};
}

} // namespace

QString parseCommand(const QStringList &words, CliCommand &command) {
    if (words.isEmpty()) {
        return QStringLiteral("no command given");
    }
    command.name = words.first();
    const QStringList arguments = words.mid(1);
    const QString &name = command.name;

    if (name == QStringLiteral("login") || name == QStringLiteral("chats") ||
        name == QStringLiteral("events") || name == QStringLiteral("notifications")) {
        return arguments.isEmpty() ? QString() : QStringLiteral("%1 takes no arguments").arg(name);
    }
    if (name == QStringLiteral("messages") || name == QStringLiteral("send")) {
        // "send" needs a chat id and a text and may have options after them; "messages" takes
        // exactly one argument.
        const qsizetype needed = name == QStringLiteral("send") ? 2 : 1;
        if (arguments.size() < needed || (name == QStringLiteral("messages") && arguments.size() > 1)) {
            return name == QStringLiteral("send") ? QStringLiteral("usage: send CHAT_ID TEXT [--quote ID] "
                                                                   "[--reply-to ID] [--file PATH]...")
                                                  : QStringLiteral("usage: messages CHAT_ID");
        }
        command.chatId = parseId(arguments.first());
        if (!command.chatId) {
            return QStringLiteral("\"%1\" is not a chat id").arg(arguments.first());
        }
        if (name == QStringLiteral("messages")) {
            return {};
        }
        // The message is a single word of the list. "send 12 hi --quote 5" leaves "--quote" and
        // "5" for the options, whereas "send 12 hi there" fails with "there" as an unexpected
        // argument.
        command.text = arguments.at(1);
        return parseSendOptions(arguments.mid(2), command);
    }
    if (name == QStringLiteral("users")) {
        if (arguments.size() != 1) {
            return QStringLiteral("usage: users SEARCH");
        }
        command.text = arguments.first();
        return {};
    }
    if (name == QStringLiteral("watch")) {
        return parseWatchOptions(arguments, command);
    }
    return QStringLiteral("unknown command \"%1\"").arg(name);
}

std::optional<std::pair<QString, QString>> parseSetting(const QString &assignment) {
    const qsizetype equals = assignment.indexOf(QLatin1Char('='));
    // Covers both a missing equals sign (-1) and an empty key (0). "a=b=c" gives "a" and "b=c",
    // and "a=" gives an empty value.
    if (equals <= 0) {
        return std::nullopt;
    }
    return std::pair(assignment.left(equals), assignment.mid(equals + 1));
}
