#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Result codes of the service besides 0 (success). The client reads the code from the JSON
// envelope; the HTTP status only mirrors it for other readers.
enum ApiCode : int {
    codeSuccess = 0,
    codeApiKeyRefused = 1010,
    codeTokenMismatch = 1011,
    codeSessionRefused = 1012,
    codeBadRequest = 1100,
    codeForbidden = 1101,
    codeNotFound = 1104,
    codeCredentialsRefused = 1113,
    codeBusy = 1429, // a budget of uploads or image work is used up: HTTP 429 (the user's) or 503
    codeInternal = 1500,
};

class ApiError : public std::runtime_error {
public:
    ApiError(int code, int httpStatus, const std::string &message)
        : std::runtime_error(message)
        , code_(code)
        , httpStatus_(httpStatus) {}

    int code() const { return code_; }
    int httpStatus() const { return httpStatus_; }
    // For a refusal that ends by itself: the seconds after which asking again may succeed.
    std::optional<int64_t> retryAfterSeconds() const { return retryAfter_; }
    ApiError &retryAfter(int64_t seconds) {
        retryAfter_ = seconds;
        return *this;
    }

    static ApiError badRequest(const std::string &message) { return {codeBadRequest, 400, message}; }
    static ApiError forbidden(const std::string &message) { return {codeForbidden, 403, message}; }
    static ApiError notFound(const std::string &message) { return {codeNotFound, 404, message}; }
    // Too much at once, of the calling user (429) or of everyone (503); asking again soon may work.
    static ApiError busy(bool wholeService, const std::string &message) {
        return ApiError(codeBusy, wholeService ? 503 : 429, message).retryAfter(1);
    }

private:
    int code_;
    int httpStatus_;
    std::optional<int64_t> retryAfter_;
};
