/*
 * Keeps the armed faults in a list behind a mutex, hands them out one per matching request, and
 * maps their names to kinds. Faults are tried in the order they were armed, and one leaves the
 * list when its remaining count is used up. With the hooks disabled, take returns before it locks
 * or searches.
 */
#include "hooks/TestHooks.h"

void TestHooks::arm(const Fault &fault) {
    std::lock_guard lock(mutex_);
    faults_.push_back(fault);
}

void TestHooks::clear() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::optional<Fault> TestHooks::take(const std::string &method, const std::string &path) {
    if (!enabled_) {
        return std::nullopt;
    }
    std::lock_guard lock(mutex_);
    for (auto it = faults_.begin(); it != faults_.end(); ++it) {
        // This is a plain prefix test, so "/v3/login" also matches "/v3/login/x"; a path shorter
        // than the prefix never matches, and an empty prefix always does.
        if (path.compare(0, it->pathPrefix.size(), it->pathPrefix) == 0 &&
            (it->method.empty() || it->method == method)) {
            // The copy is made first because erase invalidates the iterator. A fault armed with 2
            // is returned twice and erased on the second take.
            Fault fault = *it;
            if (--it->remaining <= 0) {
                faults_.erase(it);
            }
            return fault;
        }
    }
    return std::nullopt;
}

std::optional<FaultKind> TestHooks::kindFromName(const std::string &name) {
    if (name == "delay") {
        return FaultKind::delay;
    }
    if (name == "drop") {
        return FaultKind::drop;
    }
    if (name == "malformed-json") {
        return FaultKind::malformedJson;
    }
    if (name == "non-utf8") {
        return FaultKind::nonUtf8;
    }
    if (name == "oversized") {
        return FaultKind::oversized;
    }
    if (name == "refuse") {
        return FaultKind::refuse;
    }
    if (name == "drop-after") {
        return FaultKind::dropAfter;
    }
    if (name == "error-after") {
        return FaultKind::errorAfter;
    }
    if (name == "delay-after") {
        return FaultKind::delayAfter;
    }
    return std::nullopt;
}
