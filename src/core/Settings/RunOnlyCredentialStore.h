#pragma once

#include "Platform/CredentialStore.h"

#include <QHash>

// Credentials given for one run of the program (a user name on the command line, the password in
// the environment). They stand in for the system's store for the whole run and are never written
// anywhere: what the settings save goes no further than this object, and the user's stored
// credentials stay untouched.
class RunOnlyCredentialStore : public CredentialStore {
public:
    RunOnlyCredentialStore(const QString &username, const QString &password);

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<bool> write(QString key, QString value) override;
    QCoro::Task<bool> remove(QString key) override;

private:
    QHash<QString, QString> _values;
};
