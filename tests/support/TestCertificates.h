#pragma once

#include <QString>
#include <QTemporaryDir>

// A certificate authority of its own and a server certificate for 127.0.0.1 and localhost,
// made in a temporary directory by the project's certificate script.
class TestCertificates {
public:
    TestCertificates();

    QString caFile() const { return _dir.filePath(QStringLiteral("ca.pem")); }
    QString serverCertFile() const { return _dir.filePath(QStringLiteral("server.pem")); }
    QString serverKeyFile() const { return _dir.filePath(QStringLiteral("server.key")); }

private:
    QTemporaryDir _dir;
};
