#pragma once

#include <chrono>

// The periods of the foreground update loop. Tests shorten them; the program keeps the defaults.
struct UpdateTiming {
    // Between two ticks; the first tick comes one period after the start.
    std::chrono::milliseconds period{5000};
    // The extra wait of a run whose poll got no answer, so a dead network is not hammered.
    std::chrono::milliseconds pauseAfterNoAnswer{10000};
    // A run busy for longer than this is given up by the next tick, which restarts the loop.
    std::chrono::milliseconds restartAfter{300000};
};
