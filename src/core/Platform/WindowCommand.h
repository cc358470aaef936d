#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What the program tells a window it runs as a process of its own, one line each on the window
// process's standard input: "title TEXT", "show" or "close".
struct WindowCommand {
    enum class Kind { setTitle, show, close };

    Kind kind = Kind::show;
    // For setTitle.
    QString title;

    // The line, with its line feed; line breaks inside a title become spaces.
    QByteArray toLine() const;
    // The command a line (without its line feed) stands for; none when it is no command.
    static std::optional<WindowCommand> fromLine(const QByteArray &line);
};
