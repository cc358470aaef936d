#pragma once

#include <string>
#include <string_view>

// Small self-contained HTML pages for the browser links. Every text is escaped.
class HtmlPage {
public:
    static std::string escape(std::string_view text);
    // `bodyHtml` must already be escaped.
    static std::string page(const std::string &title, const std::string &bodyHtml);
    static std::string message(const std::string &title, const std::string &text);
    static std::string formatTime(int64_t seconds);
};
