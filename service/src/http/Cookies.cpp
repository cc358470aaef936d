/*
 * Walks each header line pair by pair, cutting at ';' and trimming spaces, until a name matches.
 */
#include "http/Cookies.h"

#include "http/HttpMessage.h"

std::optional<std::string> cookieValue(const std::vector<std::string> &cookieHeaders, std::string_view name) {
    for (const std::string &header : cookieHeaders) {
        std::string_view rest(header);
        while (true) {
            const size_t end = rest.find(';');
            const std::string_view pair = trimSpaces(rest.substr(0, end));
            const size_t equals = pair.find('=');
            // Only the first '=' separates, so "a=b=c" gives "b=c". A pair without '=' is skipped,
            // while "a=" yields an empty string, not nullopt.
            if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
                return std::string(pair.substr(equals + 1));
            }
            if (end == std::string_view::npos) {
                break;
            }
            rest.remove_prefix(end + 1);
        }
    }
    return std::nullopt;
}
