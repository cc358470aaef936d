#include "EntityManagers/UserManager.h"

#include "Json/JsonParseError.h"

#include <QDebug>

UserManager &UserManager::defaultManager() {
    static UserManager _defaultManager;
    return _defaultManager;
}

UserPtr UserManager::getById(std::optional<qint64> id) const {
    if (!id) {
        return nullptr;
    }
    return getById(*id);
}

UserPtr UserManager::parseUser(const QJsonObject &json, bool ownUser) {
    try {
        auto user = std::make_shared<User>(json);
        addUser(user);
        if (ownUser) {
            _ownUser = user;
        }
        return user;
    } catch (const JsonParseError &error) {
        qDebug().noquote() << "could not read user:" << error.what();
        return nullptr;
    }
}

void UserManager::addUser(const UserPtr &user) {
    if (!user) {
        return;
    }
    if (!_users.contains(user->id())) {
        _insertionOrder.append(user->id());
    }
    _users.insert(user->id(), user);
}

QList<UserPtr> UserManager::users() const {
    QList<UserPtr> ordered;
    ordered.reserve(_insertionOrder.size());
    for (qint64 id : _insertionOrder) {
        ordered.append(_users.value(id));
    }
    return ordered;
}

void UserManager::clearAll() {
    _users.clear();
    _insertionOrder.clear();
}
