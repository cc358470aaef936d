/*
 * Replaces the keyring and the desktop's appearance with public fields that a test sets beforehand
 * and reads afterwards. The coroutines await nothing, so a returned task has already finished.
 */
#pragma once

#include "Platform/CredentialStore.h"
#include "Platform/SystemAppearance.h"

#include <map>

// Keeps credentials in memory; `available` false behaves like a machine without a keyring.
class FakeCredentialStore : public CredentialStore {
public:
    std::map<QString, QString> entries;
    bool available = true;
    int writes = 0;
    int removals = 0;

    QCoro::Task<std::optional<QString>> read(QString key) override {
        const auto found = entries.find(key);
        // Entries stay in the map while available is false and can be read again once it is true.
        co_return available &&found != entries.end() ? std::optional<QString>(found->second) : std::nullopt;
    }
    QCoro::Task<bool> write(QString key, QString value) override {
        if (!available) {
            co_return false;
        }
        ++writes;
        entries[key] = value;
        co_return true;
    }
    QCoro::Task<bool> remove(QString key) override {
        if (!available) {
            co_return false;
        }
        // Counts successful calls, not erased entries: removing a key that is not there also adds
        // 1 and returns true.
        ++removals;
        entries.erase(key);
        co_return true;
    }
};

class FakeAppearance : public SystemAppearance {
public:
    Brightness current = Brightness::light;
    int reads = 0;
    Brightness brightness() override {
        ++reads;
        return current;
    }
};
