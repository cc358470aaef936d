/*
 * Cuts the byte stream from the descriptor into lines and emits a signal for each one that is a
 * command. The notifier wakes readAvailable(), which gathers bytes in _pending and passes complete
 * lines to handleLine().
 */
#include "Platform/WindowCommandReader.h"

#include "Logging/LogCategories.h"

#include <QSocketNotifier>
#include <cerrno>
#include <unistd.h>

namespace {
// A title is short; a longer line is no command of ours.
constexpr qsizetype longestLine = qsizetype{64} * 1024;
} // namespace

WindowCommandReader::WindowCommandReader(int fileDescriptor, QObject *parent)
    : QObject(parent)
    , _fileDescriptor(fileDescriptor)
    , _notifier(new QSocketNotifier(fileDescriptor, QSocketNotifier::Read, this)) {
    connect(_notifier, &QSocketNotifier::activated, this, &WindowCommandReader::readAvailable);
}

void WindowCommandReader::readAvailable() {
    char buffer[4096];
    // The notifier said there is something: one read does not block.
    const ssize_t count = ::read(_fileDescriptor, buffer, sizeof buffer);
    if (count < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    // Zero is the end of the input and a negative count a lasting error. The notifier would keep
    // firing on a closed input, so it is switched off for good.
    if (count <= 0) {
        _notifier->setEnabled(false);
        return;
    }
    _pending.append(buffer, count);
    qsizetype end;
    // Reads do not follow line borders: after "show\ntit" this handles "show" and keeps "tit" for
    // the next read.
    while ((end = _pending.indexOf('\n')) >= 0) {
        const QByteArray line = _pending.left(end);
        // Removed before handling, so a slot that reenters the event loop cannot meet the same
        // line twice.
        _pending.remove(0, end + 1);
        handleLine(line);
    }
    if (_pending.size() > longestLine) {
        qCWarning(lcDesktop) << "window command: skipped an overlong line";
        _pending.clear();
    }
}

void WindowCommandReader::handleLine(const QByteArray &line) {
    const std::optional<WindowCommand> command = WindowCommand::fromLine(line);
    if (!command) {
        qCWarning(lcDesktop).noquote() << "window command: unknown line of" << line.size() << "bytes";
        return;
    }
    switch (command->kind) {
    case WindowCommand::Kind::setTitle:
        emit titleRequested(command->title);
        break;
    case WindowCommand::Kind::show:
        emit showRequested();
        break;
    case WindowCommand::Kind::close:
        emit closeRequested();
        break;
    }
}
