/*
 * Repeats a call until an answer is complete, one carries an error code or maxAnswers is reached,
 * and adds up the records on the way.
 */
#include "ContinuedRead.h"

#include <algorithm>

ContinuedRead ContinuedRead::read(ServiceClient &client, const std::string &path, const ParamList &params,
                                  const std::string &sid, const std::string &listKey, int maxAnswers) {
    ContinuedRead result;
    ParamList continuation;
    // The break on an error skips the increment: two good answers and then an error leave answers
    // at 2, with failed set.
    for (bool complete = false; !complete && result.answers < maxAnswers; ++result.answers) {
        ParamList call = params;
        call.insert(call.end(), continuation.begin(), continuation.end());
        auto answer = client.get(path, call, sid);
        if (answer.code() != 0) {
            result.failed = std::move(answer);
            break;
        }
        result.largest = std::max(result.largest, answer.body.size());
        for (const auto &record : answer.json[listKey]) {
            // A record sent in two answers adds 1 to ids but 2 to records.
            result.ids.insert(record["id"].get<int64_t>());
            ++result.records;
        }
        // An answer without this field counts as complete and ends the loop.
        complete = answer.json.value("complete", true);
        if (!complete) {
            // Replaced, not extended, so each call carries only the latest position.
            continuation = {
                {"continueAfterTimestamp",
                 std::to_string(answer.json["continueAfterTimestamp"].get<int64_t>())},
                {"continueAfterID", std::to_string(answer.json["continueAfterID"].get<int64_t>())}};
        }
    }
    return result;
}
