/*
 * Holds the one registered lookup for the whole program and falls back to a lookup that finds
 * nobody, so current() can return a reference at any time.
 */
#include "Entities/UserLookup.h"

namespace {

class NobodyKnown final : public UserLookup {
public:
    UserPtr userById(qint64) const override { return nullptr; }
    qint64 ownUserId() const override { return 0; }
};

const UserLookup *registered = nullptr;

} // namespace

UserLookup::~UserLookup() {
    // Destroying a lookup that is not the registered one leaves the registration alone.
    if (registered == this) {
        registered = nullptr;
    }
}

const UserLookup &UserLookup::current() {
    static const NobodyKnown nobody;
    return registered ? *registered : nobody;
}

void UserLookup::registerLookup(const UserLookup *lookup) {
    registered = lookup;
}
