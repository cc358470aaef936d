/*
 * Keeps the log lines written while a CapturedLog exists in one process-wide list, under a mutex
 * because Qt calls a message handler on whichever thread logs. The constructor empties the list
 * and installs the handler, which appends each line and hands it to the earlier handler; the
 * destructor puts that one back. The queries work on copies taken under the lock.
 */
#include "CapturedLog.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {
QMutex &guard() {
    static QMutex mutex;
    return mutex;
}

QList<LoggedLine> &captured() {
    static QList<LoggedLine> lines;
    return lines;
}

// The handler that was there before: it still sees every line (the test's own output, the watch that
// fails a window test on a QML warning).
QtMessageHandler passedOnTo = nullptr;

void record(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    {
        // The lock ends with this block: the mutex is not recursive, so the earlier handler could
        // not read the captured lines while it was held.
        const QMutexLocker lock(&guard());
        captured().append({QString::fromUtf8(context.category ? context.category : "default"), type, text});
    }
    if (passedOnTo)
        passedOnTo(type, context, text);
}
} // namespace

CapturedLog::CapturedLog() {
    {
        const QMutexLocker lock(&guard());
        // The list is static and outlives each object, so lines of an earlier capture would
        // otherwise show up in this one.
        captured().clear();
    }
    _previous = qInstallMessageHandler(record);
    passedOnTo = _previous;
}

CapturedLog::~CapturedLog() {
    qInstallMessageHandler(_previous);
    passedOnTo = nullptr;
}

QList<LoggedLine> CapturedLog::entries() const {
    const QMutexLocker lock(&guard());
    return captured();
}

QStringList CapturedLog::lines() const {
    QStringList texts;
    for (const LoggedLine &line : entries())
        texts.append(line.text);
    return texts;
}

bool CapturedLog::contains(const QString &text) const {
    const QStringList texts = lines();
    return std::any_of(texts.begin(), texts.end(), [&](const QString &line) { return line.contains(text); });
}

bool CapturedLog::logged(const char *category, QtMsgType type, const QString &text) const {
    const QList<LoggedLine> lines = entries();
    return std::any_of(lines.begin(), lines.end(), [&](const LoggedLine &line) {
        return line.category == QLatin1String(category) && line.type == type && line.text.contains(text);
    });
}

std::string CapturedLog::describe() const {
    // Indexed by the numeric value of QtMsgType, in which QtInfoMsg is 4 and so comes after fatal;
    // a value outside 0 to 4 prints "?".
    static const char *const levels[] = {"debug", "warning", "critical", "fatal", "info"};
    std::string text;
    for (const LoggedLine &line : entries()) {
        const int level = int(line.type);
        text += line.category.toStdString() + " " + (level >= 0 && level < 5 ? levels[level] : "?") + ": " +
                line.text.toStdString() + "\n";
    }
    return text;
}

QStringList CapturedLog::apiCalls() const {
    return lines().filter(QStringLiteral("api call: "));
}
