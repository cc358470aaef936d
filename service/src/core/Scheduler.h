#pragma once

#include <chrono>
#include <functional>

// Runs work on the service's worker threads after a delay, without holding a thread meanwhile:
// the end of a long poll's hold, a delayed answer of the test hooks.
class Scheduler {
public:
    virtual ~Scheduler() = default;
    virtual void runAfter(std::chrono::milliseconds delay, std::function<void()> work) = 0;
};
