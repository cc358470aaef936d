// The service's reading of the Cookie header, where the anti-forgery token arrives. Input bytes
// are split into header lines at line feeds.
#include "http/Cookies.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const auto token = cookieValue(lines, "XSRF-TOKEN");
    // A value is a piece of what was sent, never more.
    if (token && token->size() > size)
        std::abort();
    // Whatever was found, is found again with a harmless pair in front of it.
    lines.insert(lines.begin(), "other=1");
    if (cookieValue(lines, "XSRF-TOKEN") != token)
        std::abort();
    return 0;
}
