#pragma once

#include "http/HttpMessage.h"

#include <nlohmann/json.hpp>

#include <string>

// Answers in the API's JSON form; an error carries {"status": {"code": N, "message": …}}.
HttpResponse jsonAnswer(int httpStatus, const nlohmann::json &body);
HttpResponse errorAnswer(int code, int httpStatus, const std::string &message);
