/*
 * Holds the process-wide credential store and falls back to a keychain-backed one, created on
 * first use.
 */
#include "Platform/CredentialStore.h"

#include "Platform/KeychainCredentialStore.h"

namespace {
std::unique_ptr<CredentialStore> &installedStore() {
    static std::unique_ptr<CredentialStore> store;
    return store;
}
} // namespace

CredentialStore &CredentialStore::current() {
    auto &store = installedStore();
    if (!store) {
        store = std::make_unique<KeychainCredentialStore>();
    }
    return *store;
}

std::unique_ptr<CredentialStore> CredentialStore::install(std::unique_ptr<CredentialStore> store) {
    // The caller now owns the previous store, and references from current() die with it.
    return std::exchange(installedStore(), std::move(store));
}
