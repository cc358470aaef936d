#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>

// The items of one list answer, up to a number of items and of bytes as sent. The first item is
// always taken, so that a reader paging through a list always gets further.
class BoundedList {
public:
    BoundedList(size_t maxItems, size_t maxBytes)
        : maxItems_(maxItems)
        , maxBytes_(maxBytes) {}

    // Adds the item, or leaves it out and returns false when it would go over a limit.
    bool add(nlohmann::json item);
    nlohmann::json &items() { return items_; }
    size_t bytes() const { return bytes_; }

private:
    const size_t maxItems_;
    const size_t maxBytes_;
    size_t bytes_ = 0;
    nlohmann::json items_ = nlohmann::json::array();
};
