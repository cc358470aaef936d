#pragma once

#include <cstdint>
#include <random>

// Times for demo records relative to the moment of seeding, so that a fresh demo always has
// something from today, from earlier this year and from last year.
class DemoTimeline {
public:
    explicit DemoTimeline(int64_t now);

    int64_t now() const { return now_; }
    int64_t startOfToday() const { return startOfToday_; }
    // Minutes ago, but not before the start of today.
    int64_t today(int minutesAgo) const;
    // A time `daysAgo` days back at a working hour; never later than now.
    int64_t daysAgo(int days, int hour, int minute) const;
    // A time in the previous calendar year, `daysBeforeNewYear` days before 1 January.
    int64_t lastYear(int daysBeforeNewYear, int hour) const;
    // A time `days` days ahead at the given local hour.
    int64_t daysAhead(int days, int hour, int minute = 0) const;

private:
    int64_t now_;
    int64_t startOfToday_;
    int64_t startOfYear_;
};
