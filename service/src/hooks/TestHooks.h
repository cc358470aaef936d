#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Faults that tests can switch on to see how a client copes. Nothing here does anything unless
// the service was started with --test-hooks on a loopback address.
// The "…After" kinds let the call do its work first and then spoil only its answer: the client
// cannot tell whether what it asked for happened.
enum class FaultKind {
    delay,
    drop,
    malformedJson,
    nonUtf8,
    oversized,
    refuse,
    dropAfter,
    errorAfter,
    delayAfter
};

struct Fault {
    FaultKind kind = FaultKind::delay;
    std::string pathPrefix; // the API path the fault applies to, for example "/v3/login"; "" for all
    std::string method;     // "POST", "GET", …; "" for all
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
    std::optional<Fault> take(const std::string &method, const std::string &path);

    static std::optional<FaultKind> kindFromName(const std::string &name);
    static bool runsTheCall(FaultKind kind) {
        return kind == FaultKind::dropAfter || kind == FaultKind::errorAfter || kind == FaultKind::delayAfter;
    }

    // Off, the service acts as one that never heard of the Idempotency-Key header.
    bool honoursIdempotencyKeys() const { return !enabled_ || honourKeys_; }
    void setHonoursIdempotencyKeys(bool honour) { honourKeys_ = honour; }

private:
    const bool enabled_;
    std::atomic<bool> honourKeys_{true};
    std::mutex mutex_;
    std::vector<Fault> faults_;
};
