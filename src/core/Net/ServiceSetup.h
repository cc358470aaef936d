#pragma once

#include <QString>

class QCommandLineParser;

// What a program does with the service configuration at start-up: resolve it, and when it is
// complete, trust its certificates and hand it to every request.
class ServiceSetup {
public:
    // Returns the reason the configuration cannot be used, or an empty text once the process is
    // set up: the shipped root certificate and the extra CA file are trusted, requests go to the
    // configured service and the connection timeout is in force.
    static QString applyFrom(const QCommandLineParser &parser);
};
