/*
 * Gets two peak memory figures from the kernel, one by searching this process's status text and
 * one through getrusage for its children, and returns -1 when a figure cannot be had.
 */
#include "PeakMemory.h"

#include <QFile>
#include <QRegularExpression>
#include <sys/resource.h>

qint64 PeakMemory::ownMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    static const QRegularExpression peak(QStringLiteral("^VmHWM:\\s*(\\d+) kB$"),
                                         QRegularExpression::MultilineOption);
    const auto match = peak.match(QString::fromLatin1(status.readAll()));
    // Division drops the remainder: 2047 kB gives 1.
    return match.hasMatch() ? match.captured(1).toLongLong() / 1024 : -1;
}

qint64 PeakMemory::largestWaitedChildMiB() {
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return -1;
    return usage.ru_maxrss / 1024; // kilobytes on Linux
}
