/*
 * Keeps users in a hash by id, with a list of ids beside it for the order of arrival, and asks the
 * service for users by text. parseUser and addUsers both go through addUser, where the two
 * containers grow together. The own user is held apart from them, and findUsers sends nothing
 * without it.
 */
#include "EntityManagers/UserManager.h"

#include "Logging/LogCategories.h"
#include "Net/ApiSession.h"
#include "Net/Request.h"
#include "Net/RequestErrors.h"
#include "Json/JsonParseError.h"
#include "Json/JsonReader.h"

#include <QJsonArray>

UserManager &UserManager::defaultManager() {
    static UserManager &_defaultManager = []() -> UserManager & {
        static UserManager manager;
        // Done inside the static's initializer, so the lookup is registered once, on first use,
        // with a manager that already exists.
        registerLookup(&manager);
        return manager;
    }();
    return _defaultManager;
}

UserPtr UserManager::getById(std::optional<qint64> id) const {
    if (!id) {
        return nullptr;
    }
    return getById(*id);
}

UserPtr UserManager::parseUser(const QJsonObject &json, bool ownUser) {
    UserPtr user = readUser(json);
    // An unreadable object changes nothing: the stored users and the own user stay as they were.
    if (!user) {
        return nullptr;
    }
    addUser(user);
    if (ownUser) {
        _ownUser = user;
        _ownUserJson = json;
    }
    return user;
}

void UserManager::addUser(const UserPtr &user) {
    if (!user) {
        return;
    }
    // Only a new id joins the order, so adding 7, 9 and 7 again lists 7, 9, with the later data
    // for 7.
    if (!_users.contains(user->id())) {
        _insertionOrder.append(user->id());
    }
    _users.insert(user->id(), user);
}

void UserManager::addUsers(const QList<UserPtr> &users) {
    for (const UserPtr &user : users) {
        addUser(user);
    }
}

QList<UserPtr> UserManager::users() const {
    QList<UserPtr> ordered;
    ordered.reserve(_insertionOrder.size());
    for (qint64 id : _insertionOrder) {
        ordered.append(_users.value(id));
    }
    return ordered;
}

// The own user's entry goes from the table too, so getById misses it until it is added again,
// while ownUser still returns it.
void UserManager::clearAll() {
    _users.clear();
    _insertionOrder.clear();
}

QCoro::Task<QList<UserPtr>> UserManager::findUsers(QString search) {
    QList<UserPtr> found;
    if (!_ownUser) {
        co_return found;
    }
    Request request(QStringLiteral("/users"), RequestMethod::get, ApiSession::currentSid());
    request.setParam(QStringLiteral("search"), search);
    request.setParam(QStringLiteral("limit"), QStringLiteral("50"));
    Response response;
    try {
        response = co_await request.send();
    } catch (const RequestError &error) {
        // A search runs per keystroke; an unreadable answer only means nothing was found this time.
        qCWarning(lcStore).noquote() << "user search failed:" << error.what();
        co_return found;
    }
    const std::optional<QJsonValue> users = response.getElement(QStringLiteral("users"));
    if (!response.success() || !users) {
        co_return found;
    }
    const QJsonArray list = users->toArray();
    for (qsizetype index = 0; index < list.size(); ++index) {
        // Caught inside the loop, so one unreadable user is skipped and the rest are still
        // returned.
        try {
            found.append(std::make_shared<User>(JsonReader::objectAt(list, index, QStringLiteral("users"))));
        } catch (const JsonParseError &error) {
            qCWarning(lcStore).noquote() << "skipped a user found:" << error.what();
        }
    }
    co_return found;
}
