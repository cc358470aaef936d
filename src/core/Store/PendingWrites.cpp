/*
 * Adds up the waiting cache writes; a queued removal counts as one too.
 */
#include "Store/PendingWrites.h"

qsizetype PendingCacheWrites::size() const {
    qsizetype count = meta.size();
    for (const auto &byId : records)
        count += byId.size();
    for (const auto &byId : messages)
        count += byId.size();
    return count;
}
