#pragma once

#include <QCoreApplication>
#include <QDateTime>
#include <QString>
#include <optional>

class IListEntity;

struct DateFormatOptions {
    // The end of an event; only read when `item` is an Event.
    std::optional<QDateTime> endDateTime;
    // The row the text is made for; only whether it is an Event matters.
    const IListEntity *item = nullptr;
};

// The short date texts of list rows and of a user's last-online time, relative to today, in the
// process-wide default locale (DefaultLocale). All times are shown as local wall-clock times.
class DateFormatter {
    Q_DECLARE_TR_FUNCTIONS(DateFormatter)

public:
    using Options = DateFormatOptions;

    // Today: time of day ("jm"); earlier years: month and year ("yMMM"); anything else: day and
    // month ("MMMd"). Events: the start as day-and-time, or "until" and the end when one is given.
    static std::optional<QString> formatDate(const std::optional<QDateTime> &time,
                                             const Options &options = {});
    // The same, relative to a given present moment instead of the platform clock's.
    static std::optional<QString> formatDate(const std::optional<QDateTime> &time, const Options &options,
                                             const QDateTime &now);

    // A time rendered with the best pattern of the default locale for a CLDR skeleton ("jm").
    static QString formatSkeleton(const QDateTime &time, const QString &skeleton);
    // The default locale's pattern for a skeleton ("jm" gives "h:mm a" in English).
    static QString bestPattern(const QString &skeleton);
    // Day and month, a comma, a space and the time of day: "MMM d, h:mm a" in English.
    static QString dayAndTimePattern();
    static QString formatDayAndTime(const QDateTime &time);

private:
    static QString formatPattern(const QDateTime &time, const QString &pattern);
};
