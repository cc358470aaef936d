#include "Localization/DateFormatter.h"

#include "Entities/Event.h"
#include "Localization/DefaultLocale.h"

#include <QDebug>
#include <memory>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace {
icu::UnicodeString toIcu(const QString &text) {
    return icu::UnicodeString(reinterpret_cast<const char16_t *>(text.utf16()), int32_t(text.size()));
}

QString fromIcu(const icu::UnicodeString &text) {
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

bool isSameDay(const QDate &a, const QDate &b) {
    return a.day() == b.day() && a.month() == b.month() && a.year() == b.year();
}
} // namespace

std::optional<QString> DateFormatter::formatDate(const std::optional<QDateTime> &time,
                                                 const Options &options) {
    return formatDate(time, options, QDateTime::currentDateTime());
}

std::optional<QString> DateFormatter::formatDate(const std::optional<QDateTime> &time, const Options &options,
                                                 const QDateTime &now) {
    if (!time)
        return std::nullopt;
    const QDate date = time->toLocalTime().date();
    const bool isEvent = dynamic_cast<const Event *>(options.item) != nullptr;
    if (!isEvent) {
        const QDate today = now.toLocalTime().date();
        if (date.year() < today.year())
            return formatSkeleton(*time, QStringLiteral("yMMM"));
        if (isSameDay(date, today))
            return formatSkeleton(*time, QStringLiteral("jm"));
        return formatSkeleton(*time, QStringLiteral("MMMd"));
    }
    if (!options.endDateTime)
        return formatDayAndTime(*time);

    const QDateTime &end = *options.endDateTime;
    // Only day and month are compared: an end on the same day of a later year shows its time alone.
    const bool endsOnStartDay =
        formatSkeleton(*time, QStringLiteral("MMMd")) == formatSkeleton(end, QStringLiteral("MMMd"));
    const QString endText =
        endsOnStartDay ? formatSkeleton(end, QStringLiteral("jm")) : formatDayAndTime(end);
    //: Before the end of an event in a list row, as in "until 6:00 PM"
    return tr("until") + QLatin1Char(' ') + endText;
}

QString DateFormatter::formatSkeleton(const QDateTime &time, const QString &skeleton) {
    return formatPattern(time, bestPattern(skeleton));
}

QString DateFormatter::bestPattern(const QString &skeleton) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(DefaultLocale::icuLocale(), status));
    if (U_FAILURE(status)) {
        qDebug().noquote() << QStringLiteral("no date patterns for %1: %2")
                                  .arg(DefaultLocale::current(), QString::fromLatin1(u_errorName(status)));
        return skeleton;
    }
    const icu::UnicodeString pattern = generator->getBestPattern(toIcu(skeleton), status);
    return U_SUCCESS(status) ? fromIcu(pattern) : skeleton;
}

QString DateFormatter::dayAndTimePattern() {
    return bestPattern(QStringLiteral("MMMd")) + QStringLiteral(", ") + bestPattern(QStringLiteral("jm"));
}

QString DateFormatter::formatDayAndTime(const QDateTime &time) {
    return formatPattern(time, dayAndTimePattern());
}

QString DateFormatter::formatPattern(const QDateTime &time, const QString &pattern) {
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat format(toIcu(pattern), DefaultLocale::icuLocale(), status);
    if (U_FAILURE(status))
        return {};
    // The wall-clock fields Qt computed are rendered as they are, in UTC, so that ICU's own time
    // zone data can never shift the text away from what the rest of the program shows.
    format.adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
    const QDateTime local = time.toLocalTime();
    const QDateTime wallClock(local.date(), local.time(), Qt::UTC);
    icu::UnicodeString text;
    format.format(UDate(wallClock.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}
