#pragma once

#include "Platform/CredentialStore.h"

#include <QHash>

// Credentials for the life of one tavuna-cli process only: the command line must never leave a
// password in the user's keychain.
class MemoryCredentialStore : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        co_return _entries.contains(key) ? std::optional<QString>(_entries.value(key)) : std::nullopt;
    }
    QCoro::Task<bool> write(QString key, QString value) override {
        _entries.insert(key, value);
        co_return true;
    }
    QCoro::Task<bool> remove(QString key) override {
        _entries.remove(key);
        co_return true;
    }

private:
    QHash<QString, QString> _entries;
};
