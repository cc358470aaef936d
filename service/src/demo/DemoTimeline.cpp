/*
 * Finds the local start of today and of the year once, at construction, and derives the demo times
 * from them by adding and subtracting seconds.
 */
#include "demo/DemoTimeline.h"

#include <algorithm>
#include <ctime>

namespace {

constexpr int64_t kDay = int64_t{24} * 3600;

} // namespace

DemoTimeline::DemoTimeline(int64_t now)
    : now_(now) {
    const std::time_t time = static_cast<std::time_t>(now);
    std::tm parts{};
    localtime_r(&time, &parts);
    parts.tm_hour = 0;
    parts.tm_min = 0;
    parts.tm_sec = 0;
    // Lets mktime work out daylight saving for midnight itself, which can differ from the current
    // hour; 1 January below needs the same.
    parts.tm_isdst = -1;
    startOfToday_ = static_cast<int64_t>(std::mktime(&parts));
    parts.tm_mon = 0;
    parts.tm_mday = 1;
    parts.tm_isdst = -1;
    startOfYear_ = static_cast<int64_t>(std::mktime(&parts));
}

int64_t DemoTimeline::today(int minutesAgo) const {
    return std::max(startOfToday_ + 60, now_ - static_cast<int64_t>(minutesAgo) * 60);
}

int64_t DemoTimeline::daysAgo(int days, int hour, int minute) const {
    const int64_t time = startOfToday_ - days * kDay + int64_t{hour} * 3600 + int64_t{minute} * 60;
    // The cap matters for day 0: asked for 15:00 but seeded at 10:00, the result is 9:59.
    return std::min(time, now_ - 60);
}

int64_t DemoTimeline::lastYear(int daysBeforeNewYear, int hour) const {
    return startOfYear_ - daysBeforeNewYear * kDay + int64_t{hour} * 3600;
}

int64_t DemoTimeline::daysAhead(int days, int hour, int minute) const {
    return startOfToday_ + days * kDay + int64_t{hour} * 3600 + int64_t{minute} * 60;
}
