/*
 * Each operation creates a keychain job for one key, has run() start it and wait, then reads the
 * outcome from the finished job. Failures are logged and returned as no value or false. A missing
 * entry is not logged: reading it gives no value, and removing it succeeds.
 */
#include "Platform/KeychainCredentialStore.h"

#include "Logging/LogCategories.h"

#include <QCoroSignal>
#include <QTimer>
#include <qt6keychain/keychain.h>

KeychainCredentialStore::KeychainCredentialStore(QString serviceName)
    : _serviceName(std::move(serviceName)) {}

QCoro::Task<void> KeychainCredentialStore::run(QKeychain::Job *job) {
    // Jobs delete themselves after finishing by default; the callers still need the error and data
    // then, so they delete the job.
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    // Started from the event loop, so `finished` cannot come before we wait for it.
    QTimer::singleShot(0, job, &QKeychain::Job::start);
    co_await qCoro(job, &QKeychain::Job::finished);
}

// The consequence follows the key in the log, as in "keychain error: someKey is not read (...)".
void KeychainCredentialStore::logFailure(const QKeychain::Job &job, const char *consequence) {
    // A missing or locked keyring comes back as OtherError, not as NoBackendAvailable.
    const bool noKeychain =
        job.error() == QKeychain::OtherError || job.error() == QKeychain::NoBackendAvailable;
    qCWarning(lcSettings).noquote() << (noKeychain ? "no keychain available:" : "keychain error:")
                                    << job.key() << consequence << "(" + job.errorString() + ")";
}

QCoro::Task<std::optional<QString>> KeychainCredentialStore::read(QString key) {
    auto *job = new QKeychain::ReadPasswordJob(_serviceName);
    job->setKey(key);
    co_await run(job);
    // Deletion waits for the event loop, so the job stays valid for the checks below.
    job->deleteLater();
    if (job->error() == QKeychain::NoError) {
        co_return job->textData();
    }
    if (job->error() != QKeychain::EntryNotFound) {
        logFailure(*job, "is not read");
    }
    co_return std::nullopt;
}

QCoro::Task<bool> KeychainCredentialStore::write(QString key, QString value) {
    auto *job = new QKeychain::WritePasswordJob(_serviceName);
    job->setKey(key);
    job->setTextData(value);
    co_await run(job);
    job->deleteLater();
    if (job->error() != QKeychain::NoError) {
        logFailure(*job, "is not persisted");
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> KeychainCredentialStore::remove(QString key) {
    auto *job = new QKeychain::DeletePasswordJob(_serviceName);
    job->setKey(key);
    co_await run(job);
    job->deleteLater();
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) {
        logFailure(*job, "is not deleted");
        co_return false;
    }
    co_return true;
}
