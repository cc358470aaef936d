#pragma once

#include "ServiceClient.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>

// An increment read to its end: each capped answer says where to continue, and the next call asks
// from there, until an answer is complete.
struct ContinuedRead {
    std::set<int64_t> ids; // of the records of every answer
    size_t records = 0;    // counted with repeats
    size_t largest = 0;    // the largest answer's bytes
    int answers = 0;
    std::optional<ServiceClient::Answer> failed; // the answer that ended the read with an error

    // `listKey` names the answer's list ("messages", "conversations"); stops after `maxAnswers`.
    static ContinuedRead read(ServiceClient &client, const std::string &path, const ParamList &params,
                              const std::string &sid, const std::string &listKey, int maxAnswers);
};
