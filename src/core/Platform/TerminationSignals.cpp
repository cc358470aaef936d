/*
 * Turns SIGTERM and SIGINT into an ordinary quit through a pipe: the handler writes one byte, and
 * a notifier on the event loop drains it and calls quit(), which is not async-signal-safe.
 */
#include "Platform/TerminationSignals.h"

#include "Logging/LogCategories.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Written by the handler (only async-signal-safe calls there), read on the event loop.
int signalPipe[2] = {-1, -1};
volatile sig_atomic_t signalled = 0;

void onSignal(int number) {
    // The flag is not reset, so a second signal, even of the other kind, gets the default action.
    // The raised signal stays blocked until this handler returns.
    if (signalled) {
        ::signal(number, SIG_DFL);
        ::raise(number);
        return;
    }
    signalled = 1;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}
} // namespace

void TerminationSignals::quitOnTermination() {
    if (signalPipe[0] >= 0)
        return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        qCWarning(lcSession) << "termination signals end the process without saving";
        return;
    }
    auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char byte = 0;
        // The pipe is non-blocking, so this loop ends once it is empty.
        while (::read(signalPipe[0], &byte, 1) > 0) {
        }
        qCDebug(lcSession) << "termination signal: quitting";
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
