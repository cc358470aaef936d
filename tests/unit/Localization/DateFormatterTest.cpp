/*
 * Checks the short date texts of list rows in US English and German, first through a table of
 * moments and then through the platform clock and the raw patterns. The table passes the present
 * moment in, so its results do not depend on the day the tests run. Both the default locale and
 * the installed text set are process-wide, so useLanguage has to run before any text is formatted.
 */
#include "Localization/DateFormatter.h"
#include "Entities/Event.h"
#include "Entities/Separator.h"
#include "Localization/AppLocalizations.h"
#include "Localization/DefaultLocale.h"
#include "Localization/LocalizationLookup.h"
#include "Platform/Clock.h"
#include "Platform/PlatformOverride.h"

#include <gtest/gtest.h>

namespace {

// Without a time zone argument QDateTime means local time. Present, start and end are built the
// same way, so their calendar days can be compared directly.
QDateTime at(int year, int month, int day, int hour, int minute) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

// Sets both halves of the language state: the default locale drives the date patterns, the
// installed set supplies the translated texts. Changing one alone could mix languages. The lookup
// throws for a locale without a text set.
void useLanguage(const QString &locale) {
    DefaultLocale::set(locale);
    AppLocalizations::install(lookupAppLocalizations(locale));
}

enum class Row { plain, event };

struct DateCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char *name;
    // The moment taken as the present when deciding between today, this year and another year.
    QDateTime now;
    std::optional<QDateTime> time;
    std::optional<QDateTime> end;
    Row row;
    // An empty optional means that no text at all is expected, which differs from an empty string.
    std::optional<QString> english; // en_US
    std::optional<QString> german;  // de_DE
};

// ICU 72 puts a narrow no-break space before AM and PM, as current CLDR does.
QString en(const char *text) {
    // The underscore makes the invisible U+202F visible in the table: 9:05_AM stands for 9:05,
    // that character, then AM. An ordinary space typed there would make the comparison fail.
    return QString::fromUtf8(text).replace(QLatin1Char('_'), QChar(0x202F));
}
// The German texts use the 24-hour clock and need no such replacement, but the UTF-8 decoding
// matters for März.
QString de(const char *text) {
    return QString::fromUtf8(text);
}

const QDateTime afternoon = at(2025, 12, 14, 17, 30);
// Close to midnight, so a gap of a few minutes can already cross into another day.
const QDateTime justAfterMidnight = at(2025, 12, 14, 0, 5);
// 23:59 on 31 December is just 31 minutes earlier, yet belongs to last year and is shown as month
// and year.
const QDateTime newYear = at(2026, 1, 1, 0, 30);

class DateFormatting : public ::testing::TestWithParam<DateCase> {};

TEST_P(DateFormatting, InEnglishAndGerman) {
    const DateCase &example = GetParam();
    // The event stays unfilled because its dates are passed as arguments; the item tells
    // formatDate which kind of row it formats.
    Event event;
    Separator separator(QStringLiteral("Today"));
    // The two addresses have unrelated pointer types, so one is cast to the common base to give
    // the conditional expression a type.
    const IListEntity *item =
        example.row == Row::event ? static_cast<const IListEntity *>(&event) : &separator;
    // Holds a pointer to one of the locals above, which outlive both calls.
    const DateFormatter::Options options{example.end, item};

    useLanguage(QStringLiteral("en_US"));
    EXPECT_EQ(DateFormatter::formatDate(example.time, options, example.now), example.english);
    // The same input is formatted again after the switch, so a pattern kept from the English call
    // would show up as a wrong German text.
    useLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(DateFormatter::formatDate(example.time, options, example.now), example.german);
}

// A plain row shows the time on the present's calendar day, day and month elsewhere in that year,
// and month and year for an earlier year. Calendar days count, not elapsed hours: at 00:05, a time
// six minutes earlier gives Dec 13. An event without an end shows day and time. With an end it
// shows until and the end, leaving out the day when the event ends on the day it starts: 17:00 to
// 18:00 gives until 6:00 PM. Without a start there is no text, even if an end is given.
INSTANTIATE_TEST_SUITE_P(
    Rows, DateFormatting,
    ::testing::Values(DateCase{"NoTimeNoText", afternoon, std::nullopt, std::nullopt, Row::plain,
                               std::nullopt, std::nullopt},
                      DateCase{"TodayShowsTheTime", afternoon, at(2025, 12, 14, 9, 5), std::nullopt,
                               Row::plain, en("9:05_AM"), de("09:05")},
                      DateCase{"YesterdayShowsDayAndMonth", afternoon, at(2025, 12, 13, 10, 0), std::nullopt,
                               Row::plain, en("Dec 13"), de("13. Dez.")},
                      DateCase{"LastYearShowsMonthAndYear", afternoon, at(2024, 12, 31, 23, 0), std::nullopt,
                               Row::plain, en("Dec 2024"), de("Dez. 2024")},
                      DateCase{"LastYearOnNewYearsDay", newYear, at(2025, 12, 31, 23, 59), std::nullopt,
                               Row::plain, en("Dec 2025"), de("Dez. 2025")},
                      DateCase{"OneMinuteBeforeMidnightIsYesterday", justAfterMidnight,
                               at(2025, 12, 13, 23, 59), std::nullopt, Row::plain, en("Dec 13"),
                               de("13. Dez.")},
                      DateCase{"OneMinuteAfterMidnightIsToday", justAfterMidnight, at(2025, 12, 14, 0, 1),
                               std::nullopt, Row::plain, en("12:01_AM"), de("00:01")},
                      DateCase{"LaterThisYear", afternoon, at(2025, 12, 20, 8, 0), std::nullopt, Row::plain,
                               en("Dec 20"), de("20. Dez.")},
                      DateCase{"SameDayOfALaterYearIsNotToday", afternoon, at(2026, 12, 14, 17, 30),
                               std::nullopt, Row::plain, en("Dec 14"), de("14. Dez.")},
                      DateCase{"EventWithoutEndShowsDayAndTime", afternoon, at(2025, 12, 14, 17, 8),
                               std::nullopt, Row::event, en("Dec 14, 5:08_PM"), de("14. Dez., 17:08")},
                      DateCase{"EventWithoutEndInAnotherYear", afternoon, at(2023, 3, 2, 9, 0), std::nullopt,
                               Row::event, en("Mar 2, 9:00_AM"), de("2. März, 09:00")},
                      DateCase{"EventEndingOnItsStartDay", afternoon, at(2025, 12, 14, 17, 0),
                               at(2025, 12, 14, 18, 0), Row::event, en("until 6:00_PM"), de("bis 18:00")},
                      DateCase{"EventEndingOnALaterDay", afternoon, at(2025, 12, 14, 17, 0),
                               at(2025, 12, 15, 9, 0), Row::event, en("until Dec 15, 9:00_AM"),
                               de("bis 15. Dez., 09:00")},
                      DateCase{"EventEndingOnTheSameDayOfALaterYear", afternoon, at(2025, 12, 14, 17, 0),
                               at(2026, 12, 14, 18, 0), Row::event, en("until 6:00_PM"), de("bis 18:00")},
                      DateCase{"EventWithoutStart", afternoon, std::nullopt, at(2025, 12, 14, 18, 0),
                               Row::event, std::nullopt, std::nullopt}),
    [](const ::testing::TestParamInfo<DateCase> &info) { return std::string(info.param.name); });

// Gives the same moment on each call, so the expected day cannot change while the test runs.
class FixedClock : public Clock {
public:
    explicit FixedClock(QDateTime moment)
        : _moment(std::move(moment)) {}
    QDateTime now() override { return _moment; }

private:
    QDateTime _moment;
};

TEST(DateFormatter, TodayIsThePlatformClocksDay) {
    useLanguage(QStringLiteral("en_US"));
    // formatDate is called below without a present moment and must then ask the platform Clock,
    // which this object replaces.
    PlatformOverride<Clock> clock{std::make_unique<FixedClock>(afternoon)};
    EXPECT_EQ(DateFormatter::formatDate(at(2025, 12, 14, 9, 5)), en("9:05_AM"));
    EXPECT_EQ(DateFormatter::formatDate(at(2025, 12, 13, 10, 0)), QStringLiteral("Dec 13"));
}

TEST(DateFormatter, PatternsFollowTheDefaultLocale) {
    useLanguage(QStringLiteral("en_US"));
    // In an ICU skeleton j asks for the locale's preferred hour form, so the same jm gives a
    // 12-hour pattern in English and a 24-hour one in German.
    EXPECT_EQ(DateFormatter::bestPattern(QStringLiteral("jm")), en("h:mm_a"));
    EXPECT_EQ(DateFormatter::dayAndTimePattern(), en("MMM d, h:mm_a"));
    useLanguage(QStringLiteral("de_DE"));
    EXPECT_EQ(DateFormatter::bestPattern(QStringLiteral("jm")), QStringLiteral("HH:mm"));
    // The locale decides order and punctuation too: month before day in the skeleton becomes day,
    // full stop, month.
    EXPECT_EQ(DateFormatter::bestPattern(QStringLiteral("MMMd")), QStringLiteral("d. MMM"));
    // The skeleton names year and month, so the day and the time of the given moment do not
    // appear.
    EXPECT_EQ(DateFormatter::formatSkeleton(at(2025, 12, 14, 17, 8), QStringLiteral("yMMM")),
              QStringLiteral("Dez. 2025"));
}

} // namespace
