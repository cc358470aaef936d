#pragma once

#include <QCoro/QCoroTask>
#include <QString>

struct ServiceConfiguration;

// Adds certificate authorities to the default TLS configuration, which every HTTPS connection of
// the process uses, on top of the system's roots. Certificate checks themselves stay as they are.
class TrustedCertificates {
public:
    static constexpr auto rootCertificateAsset = ":/lib/Resources/isrgrootx1.pem";

    // At start-up: the root certificate shipped with the application, then the configuration's
    // extra CA file if one is given. They are added by the first connection (applyPending), with
    // the system's roots they join. Failures are logged and start-up goes on.
    static void install(const ServiceConfiguration &configuration);
    // A start that connects at once reads the system's roots meanwhile on a thread of its own, as
    // they cost a good part of it; without this the first connection reads them.
    static void startReadingSystemRoots();
    // Done once the reading started above has ended (at once without one): a connection waits for
    // it here rather than in applyPending, which would hold up the event loop.
    static QCoro::Task<> systemRootsRead();
    // Adds what install left for the first connection; nothing when there is nothing left.
    static void applyPending();
    // Adds every PEM certificate of a file (or Qt resource); false, with a log line, on failure.
    static bool addFromFile(const QString &path);
};
