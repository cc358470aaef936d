/*
 * Keeps one run's credentials in a hash, filled by the constructor under the keys the settings ask
 * for.
 */
#include "Settings/RunOnlyCredentialStore.h"

#include "Settings/SettingsManager.h"

RunOnlyCredentialStore::RunOnlyCredentialStore(const QString &username, const QString &password) {
    _values.insert(SettingsManager::usernameKey, username);
    _values.insert(SettingsManager::passwordKey, password);
}

QCoro::Task<std::optional<QString>> RunOnlyCredentialStore::read(QString key) {
    const auto found = _values.constFind(key);
    // An unknown key gives nothing, which differs from a stored empty text: the settings take the
    // latter as a value.
    co_return found != _values.constEnd() ? std::optional<QString>(*found) : std::nullopt;
}

QCoro::Task<bool> RunOnlyCredentialStore::write(QString key, QString value) {
    _values.insert(key, value);
    co_return true;
}

QCoro::Task<bool> RunOnlyCredentialStore::remove(QString key) {
    _values.remove(key);
    co_return true;
}
