#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Faults that tests can switch on to see how a client copes. Nothing here does anything unless
// the service was started with --test-hooks on a loopback address.
enum class FaultKind { delay, drop, malformedJson, nonUtf8, oversized };

struct Fault {
    FaultKind kind = FaultKind::delay;
    std::string pathPrefix; // the API path the fault applies to, for example "/v3/login"; "" for all
    int remaining = 1;      // how many answers it affects
    int delayMs = 0;
};

class TestHooks {
public:
    explicit TestHooks(bool enabled)
        : enabled_(enabled) {}

    bool enabled() const { return enabled_; }
    void arm(const Fault &fault);
    void clear();
    // The first armed fault for this path, used up by one answer.
    std::optional<Fault> take(const std::string &path);

    static std::optional<FaultKind> kindFromName(const std::string &name);

private:
    const bool enabled_;
    std::mutex mutex_;
    std::vector<Fault> faults_;
};
