#pragma once

#include "Entities/User.h"

#include <optional>

// Where records find the people they name: they keep user ids and ask here whenever they show a
// name or a picture, so a user read again is seen by every record that names it. The user directory
// registers itself; until one does, nobody is found and there is no own user.
class UserLookup {
public:
    virtual ~UserLookup();

    static const UserLookup &current();

    virtual UserPtr userById(qint64 id) const = 0;
    UserPtr findUser(std::optional<qint64> id) const { return id ? userById(*id) : nullptr; }
    // 0 when nobody is signed in.
    virtual qint64 ownUserId() const = 0;

protected:
    // The registered lookup must outlive its use; it is unregistered when it is destroyed.
    static void registerLookup(const UserLookup *lookup);
};
