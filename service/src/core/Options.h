#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Command-line configuration of one run of the service.
struct Options {
    std::string dbPath;
    std::string certFile;
    std::string keyFile;
    std::string apiKey;
    std::string listenAddress = "127.0.0.1";
    int port = 0;
    bool seedDemo = false;
    int pollHoldSeconds = 30;
    int64_t sessionLifetimeSeconds = int64_t{14} * 24 * 3600;
    int workerThreads = 8;
    bool testHooks = false;
    std::string latestVersion = "0.9.7";

    // Parses argv; returns an error text for bad usage, nothing when the options are complete.
    static std::optional<std::string> parse(int argc, char **argv, Options &out);
    static std::string usage();
};
