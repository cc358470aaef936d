#include "Platform/Clock.h"

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
    // Without the detour through local time, which asks the C library to look at the zone file.
    double nowInSeconds() override { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }
};

std::unique_ptr<Clock> &installedClock() {
    static std::unique_ptr<Clock> clock;
    return clock;
}
} // namespace

Clock &Clock::current() {
    auto &clock = installedClock();
    if (!clock) {
        clock = std::make_unique<SystemClock>();
    }
    return *clock;
}

std::unique_ptr<Clock> Clock::install(std::unique_ptr<Clock> clock) {
    return std::exchange(installedClock(), std::move(clock));
}
