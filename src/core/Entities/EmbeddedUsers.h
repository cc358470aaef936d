#pragma once

#include "Entities/User.h"

#include <QList>

#include <utility>

// The users a record found inside its JSON (a chat's members, a creator). Reading a record writes
// into no store: the store that read it takes these and hands them to the user directory.
class EmbeddedUsers {
public:
    QList<UserPtr> takeEmbeddedUsers() { return std::exchange(_embeddedUsers, {}); }

protected:
    QList<UserPtr> _embeddedUsers;
};
