#pragma once

#include <QDateTime>
#include <optional>

// The service sends times as whole seconds since the epoch; records show them in local time.
inline QDateTime localDateTimeFromSeconds(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

inline std::optional<QDateTime> localDateTimeFromSeconds(std::optional<qint64> seconds) {
    if (!seconds) {
        return std::nullopt;
    }
    return localDateTimeFromSeconds(*seconds);
}
