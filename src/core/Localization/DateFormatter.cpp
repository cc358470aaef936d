#include "Localization/DateFormatter.h"

#include "Entities/Event.h"
#include "Localization/DefaultLocale.h"
#include "Logging/LogCategories.h"
#include "Platform/Clock.h"

#include <QHash>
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

// Building a pattern generator or a formatter loads locale data and costs far more than formatting;
// list rows format many dates, so both are kept per locale. All use is on the one event loop.
struct FormatterCache {
    QString locale;
    std::unique_ptr<icu::DateTimePatternGenerator> generator;
    QHash<QString, QString> patterns;
    QHash<QString, std::shared_ptr<icu::SimpleDateFormat>> formatters;
};

FormatterCache &cacheForDefaultLocale() {
    static FormatterCache cache;
    if (cache.locale != DefaultLocale::current()) {
        cache = FormatterCache{};
        cache.locale = DefaultLocale::current();
    }
    return cache;
}

bool isSameDay(const QDate &a, const QDate &b) {
    return a.day() == b.day() && a.month() == b.month() && a.year() == b.year();
}
} // namespace

std::optional<QString> DateFormatter::formatDate(const std::optional<QDateTime> &time,
                                                 const Options &options) {
    return formatDate(time, options, Clock::current().now());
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
    FormatterCache &cache = cacheForDefaultLocale();
    if (const auto found = cache.patterns.constFind(skeleton); found != cache.patterns.constEnd())
        return *found;
    UErrorCode status = U_ZERO_ERROR;
    if (!cache.generator) {
        cache.generator.reset(
            icu::DateTimePatternGenerator::createInstance(DefaultLocale::icuLocale(), status));
        if (U_FAILURE(status)) {
            qCWarning(lcLocale).noquote()
                << QStringLiteral("no date patterns for %1: %2")
                       .arg(DefaultLocale::current(), QString::fromLatin1(u_errorName(status)));
            cache.generator.reset();
            return skeleton;
        }
    }
    const icu::UnicodeString pattern = cache.generator->getBestPattern(toIcu(skeleton), status);
    if (U_FAILURE(status))
        return skeleton;
    return *cache.patterns.insert(skeleton, fromIcu(pattern));
}

QString DateFormatter::dayAndTimePattern() {
    return bestPattern(QStringLiteral("MMMd")) + QStringLiteral(", ") + bestPattern(QStringLiteral("jm"));
}

QString DateFormatter::formatDayAndTime(const QDateTime &time) {
    return formatPattern(time, dayAndTimePattern());
}

QString DateFormatter::formatPattern(const QDateTime &time, const QString &pattern) {
    FormatterCache &cache = cacheForDefaultLocale();
    std::shared_ptr<icu::SimpleDateFormat> &format = cache.formatters[pattern];
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        auto created =
            std::make_shared<icu::SimpleDateFormat>(toIcu(pattern), DefaultLocale::icuLocale(), status);
        if (U_FAILURE(status)) {
            cache.formatters.remove(pattern);
            return {};
        }
        // The wall-clock fields Qt computed are rendered as they are, in UTC, so that ICU's own
        // time zone data can never shift the text away from what the rest of the program shows.
        created->adoptTimeZone(icu::TimeZone::createTimeZone("UTC"));
        format = std::move(created);
    }
    const QDateTime local = time.toLocalTime();
    const QDateTime wallClock(local.date(), local.time(), Qt::UTC);
    icu::UnicodeString text;
    format->format(UDate(wallClock.toMSecsSinceEpoch()), text);
    return fromIcu(text);
}
