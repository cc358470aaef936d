/*
 * Looks up request headers and edits response headers and content. Lookups and setHeader() share
 * equalsIgnoringCase(), so header names match in any letter case throughout.
 */
#include "http/HttpMessage.h"

#include <algorithm>
#include <cctype>

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, which a plain char can hold for
               // bytes from 0x80 up, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimSpaces(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) {
        return {};
    }
    // A kept character exists here, so the last one is found too: " ab " gives start 1, last 2 and
    // length 2.
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

std::string HttpRequest::header(std::string_view name) const {
    for (const auto &[key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            return value;
        }
    }
    return "";
}

std::vector<std::string> HttpRequest::headerValues(std::string_view name) const {
    std::vector<std::string> values;
    for (const auto &[key, value] : headers) {
        if (equalsIgnoringCase(key, name)) {
            values.push_back(value);
        }
    }
    return values;
}

std::string HttpRequest::query() const {
    const size_t question = target.find('?');
    return question == std::string::npos ? "" : target.substr(question + 1);
}

void HttpResponse::setHeader(const std::string &name, const std::string &value) {
    for (auto &[key, existing] : headers) {
        if (equalsIgnoringCase(key, name)) {
            existing = value;
            return;
        }
    }
    headers.emplace_back(name, value);
}

void HttpResponse::setContent(std::string content, const std::string &contentType) {
    body = std::move(content);
    // A response sends its file instead of its body, so a file left set would hide this content.
    file.reset();
    setHeader("Content-Type", contentType);
}
