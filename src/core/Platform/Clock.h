#pragma once

#include <QDateTime>

#include <memory>

// The time of day as the platform tells it. Behind an interface so that rules that depend on the
// weekday or the hour (working hours, past events) can be checked at any moment.
class Clock {
public:
    virtual ~Clock() = default;

    // The clock start-up installed, or else the system clock.
    static Clock &current();
    // Installs the clock the process uses (nullptr: the system clock) and returns the previous one.
    static std::unique_ptr<Clock> install(std::unique_ptr<Clock> clock);

    // Local date and time.
    virtual QDateTime now() = 0;

    // Seconds since the epoch, with the fraction of the current second.
    virtual double nowInSeconds() { return double(now().toMSecsSinceEpoch()) / 1000.0; }
};
