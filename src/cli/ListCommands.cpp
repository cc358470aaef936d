// The commands that print lists: the own user, the stores after a full fetch, the messages of a
// chat and a user search.
#include "CliCommands.h"
#include "ExitCode.h"
#include "JsonLines.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/UserManager.h"
#include "Session/LoginManager.h"

namespace {

template <typename T> void printAll(const QString &kind, const QList<std::shared_ptr<T>> &entities) {
    for (const auto &entity : entities) {
        JsonLines::print(JsonLines::entityFields(kind, *entity));
    }
}

// Not a coroutine on purpose: the call is made outside any coroutine frame, since g++ 12 destroys a
// lambda that is turned into a std::function inside a co_await expression twice.
QCoro::Task<Response> fetchMessagesWithRelogin(qint64 chatId) {
    return LoginManager::defaultManager().loginIfFailed(
        [chatId] { return MessageManager::defaultManager().fetchMessages(chatId); });
}

// A store's last-fetch time is set only by a fetch that succeeded.
template <typename Store> bool wasFetched(const Store &store) {
    return store.lastFetched().has_value();
}

} // namespace

int CliCommands::printOwnUser() {
    const UserPtr &user = UserManager::defaultManager().ownUser();
    if (!user) {
        return failed(QStringLiteral("the service did not say who signed in"));
    }
    JsonLines::print(JsonLines::entityFields(QStringLiteral("user"), *user));
    return exitSuccess;
}

QCoro::Task<int> CliCommands::printStore(QString name) {
    if (!co_await EntityManager::defaultManager().fetchAll(false)) {
        co_return failed(QStringLiteral("the fetch of all stores failed"));
    }
    if (name == QStringLiteral("chats")) {
        const auto &store = ChatManager::defaultManager();
        if (!wasFetched(store)) {
            co_return failed(QStringLiteral("the chats could not be fetched"));
        }
        printAll(QStringLiteral("chat"), store.updateOrderedEntities());
    } else if (name == QStringLiteral("events")) {
        const auto &store = EventManager::defaultManager();
        if (!wasFetched(store)) {
            co_return failed(QStringLiteral("the events could not be fetched"));
        }
        printAll(QStringLiteral("event"), store.updateOrderedEntities());
    } else {
        const auto &store = NotificationManager::defaultManager();
        if (!wasFetched(store)) {
            co_return failed(QStringLiteral("the notifications could not be fetched"));
        }
        printAll(QStringLiteral("notification"), store.updateOrderedEntities());
    }
    co_return exitSuccess;
}

QCoro::Task<int> CliCommands::printMessages(qint64 chatId) {
    const Response response = co_await fetchMessagesWithRelogin(chatId);
    if (!response.success()) {
        co_return failed(QStringLiteral("fetching the messages"), response);
    }
    printAll(QStringLiteral("message"), MessageManager::defaultManager().getAllMessagesOrdered(chatId));
    co_return exitSuccess;
}

QCoro::Task<int> CliCommands::printUsers(QString search) {
    printAll(QStringLiteral("user"), co_await UserManager::defaultManager().findUsers(search));
    co_return exitSuccess;
}
