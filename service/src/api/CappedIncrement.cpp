#include "api/CappedIncrement.h"

#include <algorithm>
#include <numeric>

using nlohmann::json;

CappedIncrement::CappedIncrement(size_t maxItems, size_t maxBytes, std::optional<ChangePosition> after)
    : list_(maxItems, maxBytes)
    , after_(after) {}

void CappedIncrement::take(std::vector<Entry> batch, size_t batchSize) {
    for (Entry &entry : batch) {
        if (!list_.add(std::move(entry.item))) {
            full_ = true;
            return;
        }
        after_ = entry.position;
        taken_.push_back({entry.position, entry.sortTime, nullptr});
    }
    complete_ = batch.size() < batchSize;
}

// Drops the changes of the last second of a capped answer, when it holds earlier ones too, so
// that it stops at a second's boundary: whatever changes later, in that second or after it, is
// read by the continuation. Only a second that alone goes over the cap is cut after an item.
ChangePosition CappedIncrement::cutAtSecond() {
    json &items = list_.items();
    const int64_t lastSecond = taken_.back().position.changedAt;
    if (taken_.front().position.changedAt == lastSecond) {
        return taken_.back().position;
    }
    while (taken_.back().position.changedAt == lastSecond) {
        taken_.pop_back();
        items.erase(items.size() - 1);
    }
    return {lastSecond, 0};
}

void CappedIncrement::finish(json &answer, const std::string &key) {
    const bool complete = complete_ && !full_;
    answer["complete"] = complete;
    if (!complete && !taken_.empty()) {
        const ChangePosition next = cutAtSecond();
        answer["continueAfterTimestamp"] = next.changedAt;
        answer["continueAfterID"] = next.id;
    }
    // Newest first, as every list.
    std::vector<size_t> order(taken_.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        const Entry &x = taken_[a];
        const Entry &y = taken_[b];
        return x.sortTime != y.sortTime ? x.sortTime > y.sortTime : x.position.id > y.position.id;
    });
    json &items = list_.items();
    json sorted = json::array();
    for (const size_t index : order) {
        sorted.push_back(std::move(items[index]));
    }
    answer[key] = std::move(sorted);
}

std::optional<ChangePosition> CappedIncrement::continuationOf(std::optional<int64_t> timestamp,
                                                              std::optional<int64_t> id) {
    if (!timestamp) {
        return std::nullopt;
    }
    return ChangePosition{*timestamp, id.value_or(0)};
}
