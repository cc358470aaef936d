/*
 * Builds small HTML pages as strings: page() supplies the frame and the styles, message() fills it
 * with a heading and one paragraph, and escape() turns plain text into HTML text.
 */
#include "files/HtmlPage.h"

#include <ctime>

std::string HtmlPage::escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // One pass over the input, so the ampersand of an entity just added is not escaped again.
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string HtmlPage::page(const std::string &title, const std::string &bodyHtml) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escape(title) +
           "</title><style>body{font-family:sans-serif;max-width:40em;margin:2em auto;padding:0 "
           "1em;color:#222}"
           ".meta{color:#666;font-size:90%}.text{white-space:pre-wrap;border-left:3px solid #2a7ab0;"
           "padding-left:1em}</style></head><body>\n" +
           bodyHtml + "\n</body></html>\n";
}

std::string HtmlPage::message(const std::string &title, const std::string &text) {
    // page() escapes the title itself, so it is passed on raw; only the body has to be escaped
    // here.
    return page(title, "<h1>" + escape(title) + "</h1><p>" + escape(text) + "</p>");
}

std::string HtmlPage::formatTime(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // Fills a local struct instead of the shared one of gmtime, so calls on several threads do not
    // disturb each other. 0 gives "1970-01-01 00:00 UTC".
    gmtime_r(&time, &parts);
    char buffer[64];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M UTC", &parts);
    return buffer;
}
