#pragma once

#include "api/BoundedList.h"
#include "storage/ChatStore.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// An increment read in batches in the order of change (time, then id), up to the caps of one
// answer. A capped one says "complete": false and where to continue ("continueAfterTimestamp",
// "continueAfterID"); the reader sends the same call again with those two values added until an
// answer is complete, so nothing is skipped. Batches are read under the database lock and taken
// here after it is released, so measuring them holds up no one.
class CappedIncrement {
public:
    struct Entry {
        ChangePosition position;
        int64_t sortTime = 0; // the answer lists its items by this, newest first, then by id
        nlohmann::json item;
    };

    CappedIncrement(size_t maxItems, size_t maxBytes, std::optional<ChangePosition> after);

    // Where the next batch starts; none for the first one of a call without a continuation.
    const std::optional<ChangePosition> &after() const { return after_; }
    // Takes a batch read with `batchSize` as its limit, up to the caps.
    void take(std::vector<Entry> batch, size_t batchSize);
    // Everything is read, or the answer is full.
    bool done() const { return complete_ || full_; }
    // Puts "complete", the continuation when capped, and the items under `key` into the answer.
    void finish(nlohmann::json &answer, const std::string &key);

    // The continuation parameters of a call, when it has them.
    static std::optional<ChangePosition> continuationOf(std::optional<int64_t> timestamp,
                                                        std::optional<int64_t> id);

private:
    ChangePosition cutAtSecond();

    BoundedList list_;
    std::vector<Entry> taken_; // positions and sort times of the items in list_, item moved out
    std::optional<ChangePosition> after_;
    bool complete_ = false;
    bool full_ = false;
};
