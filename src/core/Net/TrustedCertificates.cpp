#include "Net/TrustedCertificates.h"

#include "Logging/LogCategories.h"
#include "Net/ServiceConfiguration.h"

#include <QCoreApplication>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStringList>

#include <QPromise>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <thread>
#include <utility>

namespace {
QStringList &pendingFiles() {
    static QStringList files;
    return files;
}

// Parsing the system's roots takes 100-200 ms; a start that signs in at once reads them on a thread
// of its own, so the first connection finds them ready instead of holding up the window's first rows.
QFuture<QList<QSslCertificate>> &systemRootsReading() {
    static QFuture<QList<QSslCertificate>> reading;
    return reading;
}

std::thread &systemRootsReader() {
    static std::thread reader;
    return reader;
}

// A program that ends soon after start-up must not tear down the TLS backend under the reading.
void awaitSystemRoots() {
    if (systemRootsReader().joinable())
        systemRootsReader().join();
}

QList<QSslCertificate> systemRoots() {
    if (systemRootsReading().isValid())
        return systemRootsReading().result();
    return QSslConfiguration::systemCaCertificates();
}
} // namespace

void TrustedCertificates::install(const ServiceConfiguration &configuration) {
    // Assigning replaces what was queued, so calling install twice does not queue the files twice.
    pendingFiles() = {QString::fromLatin1(rootCertificateAsset)};
    if (!configuration.caCertFile.isEmpty())
        pendingFiles().append(configuration.caCertFile);
}

void TrustedCertificates::startReadingSystemRoots() {
    if (systemRootsReading().isValid())
        return;
    auto promise = std::make_shared<QPromise<QList<QSslCertificate>>>();
    systemRootsReading() = promise->future();
    promise->start();
    systemRootsReader() = std::thread([promise] {
        promise->addResult(QSslConfiguration::systemCaCertificates());
        promise->finish();
    });
    qAddPostRoutine(awaitSystemRoots);
}

QCoro::Task<> TrustedCertificates::systemRootsRead() {
    // Waited for without holding up the event loop: the window keeps drawing meanwhile.
    if (systemRootsReading().isValid() && !systemRootsReading().isFinished())
        co_await systemRootsReading();
}

void TrustedCertificates::applyPending() {
    // The list is emptied before the files are read, so a file that fails is logged once and not
    // tried again by later calls.
    for (const QString &path : std::exchange(pendingFiles(), {}))
        addFromFile(path);
}

bool TrustedCertificates::addFromFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcNet).noquote()
            << QStringLiteral("could not read certificate %1: %2").arg(path, file.errorString());
        return false;
    }
    const QList<QSslCertificate> certificates = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    if (certificates.isEmpty()) {
        qCWarning(lcNet).noquote() << QStringLiteral("no PEM certificate in %1").arg(path);
        return false;
    }

    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = configuration.caCertificates();
    // Until something is added, the system's roots are loaded on demand and the list is empty;
    // an explicit list replaces them, so it has to start from them.
    if (authorities.isEmpty())
        authorities = systemRoots();
    for (const QSslCertificate &certificate : certificates) {
        if (!authorities.contains(certificate))
            authorities.append(certificate);
    }
    configuration.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}
