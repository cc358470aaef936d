#pragma once

#include "Net/Request.h"
#include "Net/Response.h"

#include <QtGlobal>

#include <optional>

// Where an increment that the service capped stopped: after the change at this time to the record
// with this id. The same read, with the continuation added, goes on from there until an answer is
// complete, so nothing between is skipped.
struct IncrementContinuation {
    qint64 timestamp = 0;
    qint64 id = 0;

    // Continued reads of one fetch; a service that keeps saying "not complete" is not followed further.
    static constexpr int maxReads = 256;

    // The continuation of an answer that says it is not complete; none for a complete one (or one
    // that does not say where to go on, which is logged).
    static std::optional<IncrementContinuation> of(const Response &response);
    void addTo(Request &request) const;

    bool operator<(const IncrementContinuation &other) const {
        return timestamp != other.timestamp ? timestamp < other.timestamp : id < other.id;
    }
};
