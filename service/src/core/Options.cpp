/*
 * Turns the command line into an Options value. parse() walks the arguments once, checks each
 * value as it stores it, and after the loop fills in the default database path and checks that the
 * required options are there. It stops at the first problem and returns its text, by which time
 * earlier options are already written to the result.
 */
#include "core/Options.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// Ten years of 366 days, which is 316,224,000 seconds.
constexpr int64_t kLongestSessionLifetime = 10LL * 366 * 24 * 3600;

// The whole text must be a number that fits 64 bits: "", "80x" and "+80" all fail. After a failure
// the output may still have changed ("80x" leaves 80 in it), so test the result before using the
// number.
bool parseInteger(const std::string &text, int64_t &out) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size();
}

// A variable that is set but empty counts as unset. With only HOME=/root this gives
// /root/.local/share/tavuna-service/service.db; with neither variable the path is relative to the
// working directory.
std::string defaultDatabasePath() {
    std::filesystem::path base;
    if (const char *data = std::getenv("XDG_DATA_HOME"); data && *data) {
        base = data;
    } else if (const char *home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "tavuna-service" / "service.db").string();
}

} // namespace

std::string Options::usage() {
    return "usage: tavuna-service --db PATH --cert FILE --key FILE --api-key KEY [--listen ADDR] [--port N]\n"
           "                      [--seed demo] [--poll-hold SECONDS] [--session-lifetime SECONDS]\n"
           "                      [--workers N] [--latest-version VERSION] [--test-hooks]\n";
}

std::optional<std::string> Options::parse(int argc, char **argv, Options &out) {
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        // Options without a value come first, before the check below asks for a further argument.
        if (name == "--test-hooks") {
            out.testHooks = true;
            continue;
        }
        // The help text travels the same way as an error, so the caller gets a text and no
        // complete options.
        if (name == "--help" || name == "-h") {
            return usage();
        }
        if (i + 1 >= argc) {
            return "missing value for " + name;
        }
        const std::string value = argv[++i];
        int64_t number = 0;
        // Parsed for every option, but only the numeric ones look at the outcome; a path that is
        // no number is no error.
        const bool isNumber = parseInteger(value, number);
        if (name == "--db") {
            out.dbPath = value;
        } else if (name == "--cert") {
            out.certFile = value;
        } else if (name == "--key") {
            out.keyFile = value;
        } else if (name == "--api-key") {
            out.apiKey = value;
        } else if (name == "--listen") {
            out.listenAddress = value;
        } else if (name == "--latest-version") {
            out.latestVersion = value;
        } else if (name == "--seed") {
            if (value != "demo") {
                return "unknown seed '" + value + "' (only 'demo' exists)";
            }
            out.seedDemo = true;
        } else if (name == "--port") {
            if (!isNumber || number < 0 || number > 65535) {
                return "--port needs a number from 0 to 65535";
            }
            out.port = static_cast<int>(number);
        } else if (name == "--poll-hold") {
            if (!isNumber || number < 0 || number > 3600) {
                return "--poll-hold needs a number of seconds from 0 to 3600";
            }
            out.pollHoldSeconds = static_cast<int>(number);
        } else if (name == "--session-lifetime") {
            // Bounded so that the end of a session, now plus the lifetime, is always a valid time.
            if (!isNumber || number < 1 || number > kLongestSessionLifetime) {
                return "--session-lifetime needs a number of seconds from 1 to " +
                       std::to_string(kLongestSessionLifetime) + " (ten years)";
            }
            out.sessionLifetimeSeconds = number;
        } else if (name == "--workers") {
            if (!isNumber || number < 2 || number > 256) {
                return "--workers needs a number from 2 to 256";
            }
            out.workerThreads = static_cast<int>(number);
        } else {
            return "unknown option " + name;
        }
    }
    // Done after the loop so that a given path wins; an empty --db value also ends up with the
    // default.
    if (out.dbPath.empty()) {
        out.dbPath = defaultDatabasePath();
    }
    if (out.certFile.empty() || out.keyFile.empty()) {
        return "--cert and --key are required";
    }
    if (out.apiKey.empty()) {
        return "--api-key is required";
    }
    return std::nullopt;
}
