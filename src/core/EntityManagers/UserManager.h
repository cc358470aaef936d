#pragma once

#include "Entities/User.h"
#include "Entities/UserLookup.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>

// The directory of every user that chats, messages, events and notifications refer to by id, and
// of the signed-in (own) user. Records hold user ids and look users up here each time, so a user
// parsed again is seen by every record that refers to it.
class UserManager : public UserLookup {
public:
    static UserManager &defaultManager();

    UserManager() = default;
    UserManager(const UserManager &) = delete;
    UserManager &operator=(const UserManager &) = delete;

    UserPtr getById(qint64 id) const { return _users.value(id); }
    UserPtr getById(std::optional<qint64> id) const;

    // Builds a user from the object and stores it; with ownUser it also becomes the own user.
    // An object that cannot be read is logged and gives null.
    UserPtr parseUser(const QJsonObject &json, bool ownUser = false);
    // Stores the user under its id, replacing a user with the same id in place.
    void addUser(const UserPtr &user);
    // The users a record found inside its JSON, in the order read.
    void addUsers(const QList<UserPtr> &users);

    UserPtr userById(qint64 id) const override { return getById(id); }

    const UserPtr &ownUser() const { return _ownUser; }
    // The own user as the service last sent it, for the local store.
    const QJsonObject &ownUserJson() const { return _ownUserJson; }
    // 0 when nobody is signed in.
    qint64 ownUserId() const override { return _ownUser ? _ownUser->id() : 0; }

    // Asks the service for users matching the text. The users found are not stored: a screen that
    // keeps one adds it. Empty without an own user or when the search fails.
    QCoro::Task<QList<UserPtr>> findUsers(QString search);

    // Every stored user in the order first met.
    QList<UserPtr> users() const;
    // Forgets every user but the own user; the next login replaces that one.
    void clearAll();
    // Forgets the own user, for signing out.
    void clearOwnUser() {
        _ownUser = nullptr;
        _ownUserJson = {};
    }

private:
    QHash<qint64, UserPtr> _users;
    QList<qint64> _insertionOrder;
    UserPtr _ownUser;
    QJsonObject _ownUserJson;
};
