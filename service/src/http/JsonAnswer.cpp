/*
 * Builds JSON responses marked as not to be cached; errorAnswer() wraps its status object through
 * jsonAnswer().
 */
#include "http/JsonAnswer.h"

using nlohmann::json;

HttpResponse jsonAnswer(int httpStatus, const json &body) {
    HttpResponse response;
    response.status = httpStatus;
    response.setHeader("Cache-Control", "no-store");
    // Invalid UTF-8 in a string is replaced, where the default would throw.
    response.setContent(body.dump(-1, ' ', false, json::error_handler_t::replace),
                        "application/json; charset=utf-8");
    return response;
}

HttpResponse errorAnswer(int code, int httpStatus, const std::string &message) {
    return jsonAnswer(httpStatus, {{"status", {{"code", code}, {"message", message}}}});
}
