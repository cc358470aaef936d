#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// The operating system's protected store for the user's credentials. There is deliberately no
// plain-text fallback: without a usable store a credential is simply not kept.
class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The store start-up installed, or else the system's keychain.
    static CredentialStore &current();
    // Installs the store the process uses (nullptr: the system's keychain) and returns the previous one.
    static std::unique_ptr<CredentialStore> install(std::unique_ptr<CredentialStore> store);

    // No value when the entry does not exist or cannot be read.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // False when the value could not be stored.
    virtual QCoro::Task<bool> write(QString key, QString value) = 0;
    // True when the entry is gone afterwards, including when it never existed.
    virtual QCoro::Task<bool> remove(QString key) = 0;
};
