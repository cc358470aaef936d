#pragma once

#include "Platform/CredentialStore.h"

namespace QKeychain {
class Job;
}

// Credentials in the system keychain (the Secret Service on Linux, the Credential Manager on Windows),
// one entry per key under the application's service name.
class KeychainCredentialStore : public CredentialStore {
public:
    explicit KeychainCredentialStore(QString serviceName = QStringLiteral("tavuna"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    static QCoro::Task<void> run(QKeychain::Job *job);
    static void logFailure(const QKeychain::Job &job, const char *consequence);

    QString _serviceName;
};
