/*
 * Sends the service's log lines, given as UTF-8, through one Qt logging category.
 */
#include "ServiceLog.h"

#include <QString>

Q_LOGGING_CATEGORY(lcService, "tavuna.service")

namespace {
QString text(std::string_view line) {
    // A view need not end in a zero byte, so its length is passed too.
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}
} // namespace

void usePlainLogLines() {
    qSetMessagePattern(QStringLiteral("%{message}"));
}

void logServiceEvent(std::string_view line) {
    qCDebug(lcService).noquote() << text(line);
}

void logServiceFailure(std::string_view line) {
    qCWarning(lcService).noquote() << text(line);
}
