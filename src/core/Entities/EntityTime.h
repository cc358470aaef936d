#pragma once

#include <QDateTime>
#include <optional>

// The service sends times as whole seconds since the epoch; records show them in local time.
// Records keep the seconds and convert when asked: each conversion to local time makes the C
// library look at the zone file again, which cost a full fetch of thousands of records more time
// than reading their JSON.
inline QDateTime localDateTimeFromSeconds(qint64 seconds) {
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

inline std::optional<QDateTime> localDateTimeFromSeconds(std::optional<qint64> seconds) {
    if (!seconds) {
        return std::nullopt;
    }
    return localDateTimeFromSeconds(*seconds);
}
