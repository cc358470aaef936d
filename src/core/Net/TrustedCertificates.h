#pragma once

#include <QString>

struct ServiceConfiguration;

// Adds certificate authorities to the default TLS configuration, which every HTTPS connection of
// the process uses, on top of the system's roots. Certificate checks themselves stay as they are.
class TrustedCertificates {
public:
    static constexpr auto rootCertificateAsset = ":/lib/Resources/isrgrootx1.pem";

    // At start-up: the root certificate shipped with the application, then the configuration's
    // extra CA file if one is given. Failures are logged and start-up goes on.
    static void install(const ServiceConfiguration &configuration);
    // Adds every PEM certificate of a file (or Qt resource); false, with a log line, on failure.
    static bool addFromFile(const QString &path);
};
