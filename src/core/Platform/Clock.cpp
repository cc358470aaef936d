#include "Clock.h"

namespace {
class SystemClock : public Clock {
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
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
