/*
 * Measures each item's serialized size, invalid UTF-8 replaced instead of throwing, before the
 * move that would empty it.
 */
#include "api/BoundedList.h"

bool BoundedList::add(nlohmann::json item) {
    const size_t size = item.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size() + 1;
    if (!items_.empty() && (items_.size() >= maxItems_ || bytes_ + size > maxBytes_)) {
        return false;
    }
    bytes_ += size;
    items_.push_back(std::move(item));
    return true;
}
