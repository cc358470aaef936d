/*
 * Takes the password from the environment when the variable is set, even to an empty text, and
 * otherwise asks on the terminal; nullopt means that no terminal could be used.
 */
#include "PasswordPrompt.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace {

// Reads one line from the terminal with echo off; the terminal's mode is restored afterwards.
std::optional<QString> promptWithoutEcho(const QString &user) {
    // Opens the controlling terminal itself, so the prompt works while standard input or output is
    // redirected.
    FILE *terminal = std::fopen("/dev/tty", "r+");
    if (!terminal) {
        return std::nullopt;
    }
    const int fd = fileno(terminal);
    termios original{};
    if (tcgetattr(fd, &original) != 0) {
        std::fclose(terminal);
        return std::nullopt;
    }
    std::fprintf(terminal, "Password for %s: ", qPrintable(user));
    std::fflush(terminal);
    termios silent = original;
    silent.c_lflag &= ~tcflag_t(ECHO);
    // TCSAFLUSH also discards input typed before echo went off.
    tcsetattr(fd, TCSAFLUSH, &silent);

    std::string line;
    for (int c = std::fgetc(terminal); c != EOF && c != '\n'; c = std::fgetc(terminal)) {
        line.push_back(char(c));
    }
    tcsetattr(fd, TCSAFLUSH, &original);
    // The user's Enter was not echoed, so the line is ended here.
    std::fputc('\n', terminal);
    std::fclose(terminal);
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return QString::fromStdString(line);
}

} // namespace

std::optional<QString> readPassword(const QString &user) {
    if (qEnvironmentVariableIsSet("TAVUNA_PASSWORD")) {
        return qEnvironmentVariable("TAVUNA_PASSWORD");
    }
    return promptWithoutEcho(user);
}
