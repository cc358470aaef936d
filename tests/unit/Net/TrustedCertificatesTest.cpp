/*
 * Checks how certificate authorities are added to the default TLS configuration of Qt. The work
 * has two steps: install takes the configuration, and applyPending later reads the certificates
 * and adds them. That default is shared by the whole process and outlives a test, so the second
 * test compares it with a copy taken beforehand instead of a fixed list.
 */
#include "Net/TrustedCertificates.h"
#include "Net/ServiceConfiguration.h"
#include "TestCertificates.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A path that yields no certificate gives a null one, so callers can test for that instead of
// reading from an empty list.
QSslCertificate certificateIn(const QString &path) {
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path);
    return certificates.isEmpty() ? QSslCertificate() : certificates.first();
}

TEST(TrustedCertificatesTest, TheFirstConnectionAddsTheShippedRootAndTheExtraCaToTheSystemRoots) {
    const TestCertificates certificates;
    ServiceConfiguration configuration;
    configuration.caCertFile = certificates.caFile();

    TrustedCertificates::install(configuration);
    // Nothing is read before the first connection asks for it.
    EXPECT_FALSE(QSslConfiguration::defaultConfiguration().caCertificates().contains(
        certificateIn(certificates.caFile())));
    TrustedCertificates::applyPending();

    const QList<QSslCertificate> trusted = QSslConfiguration::defaultConfiguration().caCertificates();
    const QSslCertificate shippedRoot =
        certificateIn(QString::fromLatin1(TrustedCertificates::rootCertificateAsset));
    // Stops here if the shipped file can't be read, as looking for a null certificate would say
    // nothing about the root.
    ASSERT_FALSE(shippedRoot.isNull());
    EXPECT_TRUE(trusted.contains(shippedRoot));
    EXPECT_TRUE(trusted.contains(certificateIn(certificates.caFile())));
    // The system's roots stay trusted.
    for (const QSslCertificate &systemRoot : QSslConfiguration::systemCaCertificates())
        EXPECT_TRUE(trusted.contains(systemRoot)) << systemRoot.subjectDisplayName().toStdString();
}

TEST(TrustedCertificatesTest, AFileThatIsMissingOrNotPemIsRefusedAndChangesNothing) {
    const QTemporaryDir dir;
    const QString notPem = dir.filePath(QStringLiteral("not.pem"));
    QFile file(notPem);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a certificate");
    // Closing writes the buffered text to disk, so addFromFile meets a file with wrong content and
    // not an empty one.
    file.close();

    const QList<QSslCertificate> before = QSslConfiguration::defaultConfiguration().caCertificates();
    EXPECT_FALSE(TrustedCertificates::addFromFile(dir.filePath(QStringLiteral("missing.pem"))));
    EXPECT_FALSE(TrustedCertificates::addFromFile(notPem));
    EXPECT_EQ(QSslConfiguration::defaultConfiguration().caCertificates(), before);
}

} // namespace
