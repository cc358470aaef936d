#pragma once

#include <ostream>

struct ServiceContext;

// Fills an empty database with a believable team: users with pictures, direct and group chats
// with a few hundred messages, a notification feed and a calendar. Prints one line
// "demo login: USERNAME PASSWORD" per user that can sign in; the passwords are random per seed.
class DemoSeed {
public:
    // Does nothing when the database already has users.
    static void seedIfEmpty(ServiceContext &context, std::ostream &out);
};
