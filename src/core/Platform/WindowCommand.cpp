/*
 * Translates window commands to their one-line text form and back. Both directions share the same
 * word constants, so a change to a word stays in step.
 */
#include "Platform/WindowCommand.h"

namespace {
// The blank belongs to the word: "title " yields an empty title, while a bare "title" is no
// command.
const QByteArray titleWord = QByteArrayLiteral("title ");
const QByteArray showWord = QByteArrayLiteral("show");
const QByteArray closeWord = QByteArrayLiteral("close");
} // namespace

QByteArray WindowCommand::toLine() const {
    switch (kind) {
    case Kind::setTitle: {
        QString oneLine = title;
        // A line feed left in the title would end the command early.
        oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        return titleWord + oneLine.toUtf8() + '\n';
    }
    case Kind::show:
        return showWord + '\n';
    case Kind::close:
        return closeWord + '\n';
    }
    return {};
}

std::optional<WindowCommand> WindowCommand::fromLine(const QByteArray &line) {
    if (line.startsWith(titleWord))
        return WindowCommand{Kind::setTitle, QString::fromUtf8(line.mid(titleWord.size()))};
    // An exact match: "show " or "show\r" is not accepted.
    if (line == showWord)
        return WindowCommand{Kind::show, {}};
    if (line == closeWord)
        return WindowCommand{Kind::close, {}};
    return std::nullopt;
}
