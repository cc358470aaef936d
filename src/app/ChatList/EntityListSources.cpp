/*
 * Connects the chat, event and notification lists to their managers. Each factory fills an
 * EntityListSource with functions that ask the manager anew at every call, so a source holds no
 * copies of entities. Older pages are requested with the id and sort time of the entity to
 * continue from. For notifications that entity may differ from the last row, so their source
 * carries shared paging state, which its fetch handler and its clearing listener both use.
 */
#include "EntityListSources.h"

#include "Entities/Notification.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"
#include "Logging/LogCategories.h"
#include "Settings/SettingsManager.h"

namespace {
// Takes the pointer by value, so the coroutine keeps the entity alive even if the list drops its
// row meanwhile.
QCoro::Task<Response> fetchOlderChats(ListEntityPtr last) {
    const qint64 id = last->id();
    const std::optional<QString> timestamp = olderThanTimestampOf(*last);
    co_return co_await ChatManager::defaultManager().fetchChats(false, {}, id, timestamp);
}

// With unread-first order or grouping, the rows are not in the order in which the service pages, so
// the next page starts after the last notification of the previous page instead of the last row.
struct NotificationPaging {
    // Null until a page has been fetched and again after notifications are cleared; paging then
    // starts from the last row.
    NotificationPtr lastFetched;
};

QCoro::Task<Response> fetchOlderNotifications(std::shared_ptr<NotificationPaging> paging,
                                              ListEntityPtr last) {
    const SettingsManager &settings = SettingsManager::defaultManager();
    ListEntityPtr from = last;
    // In plain order the last row is the right place to continue, so the remembered notification
    // is used just for the two reordering settings.
    if ((settings.sortUnreadNotificationsFirst() || settings.groupNotifications()) && paging->lastFetched) {
        from = paging->lastFetched;
    }
    std::optional<QString> status;
    // The read state goes along with id and time as part of the position: "0" for unread, "1" for
    // read. It stays absent when the row is not a Notification.
    if (const auto *notification = dynamic_cast<const Notification *>(from.get())) {
        status = notification->isUnread() ? QStringLiteral("0") : QStringLiteral("1");
    }
    const qint64 id = from->id();
    const std::optional<QString> timestamp = olderThanTimestampOf(*from);
    // Captures the shared pointer, not the list, so the state still exists if the source is
    // replaced while the fetch runs.
    auto remember = [paging](NotificationPtr notification) { paging->lastFetched = std::move(notification); };
    co_return co_await NotificationManager::defaultManager().fetchNotifications(
        false, {}, id, timestamp, status, QStringLiteral("20"), remember);
}
} // namespace

std::optional<QString> olderThanTimestampOf(const IListEntity &entity) {
    if (const auto timestamp = entity.sortTimestamp()) {
        return QString::number(*timestamp);
    }
    return std::nullopt;
}

// Sets no itemHandler, so EntityListModel::activate() does nothing for a chat.
EntityListSource chatListSource() {
    EntityListSource source;
    source.items = [] { return toListEntities(ChatManager::defaultManager().updateOrderedEntities()); };
    source.count = [] { return ChatManager::defaultManager().getItemCount(); };
    source.connectChanges = [](QObject *receiver, EntityListSource::ChangeHandler handler) {
        // With the receiver as context, Qt drops the connection when the receiver is destroyed.
        return QObject::connect(&ChatManager::defaultManager(), &ChatManager::chatsChanged, receiver,
                                std::move(handler));
    };
    source.lastItemHandler = [](ListEntityPtr last) { return fetchOlderChats(std::move(last)); };
    return source;
}

// Sets no lastItemHandler, so scrolling never fetches older events.
EntityListSource eventListSource() {
    EntityListSource source;
    source.items = [] { return toListEntities(EventManager::defaultManager().updateOrderedEntities()); };
    source.count = [] { return EventManager::defaultManager().getItemCount(); };
    source.updateEvents = {NotifierEvent::eventsUpdated};
    source.itemHandler = [](const ListEntityPtr &event) {
        qCDebug(lcUi).noquote() << QStringLiteral("clicked item: ") + event->mainText();
        EntityManager::defaultManager().openDetailUrl(*event);
    };
    return source;
}

EntityListSource notificationListSource() {
    // Created per call, so two notification lists page independently of each other.
    auto paging = std::make_shared<NotificationPaging>();
    EntityListSource source;
    source.items = [] {
        return toListEntities(NotificationManager::defaultManager().updateOrderedEntities());
    };
    source.count = [] { return NotificationManager::defaultManager().getItemCount(); };
    source.updateEvents = {NotifierEvent::notificationsUpdated};
    source.itemHandler = [](const ListEntityPtr &notification) {
        EntityManager::defaultManager().openDetailUrl(*notification);
    };
    source.lastItemHandler = [paging](ListEntityPtr last) {
        return fetchOlderNotifications(paging, std::move(last));
    };
    // After clearing, the remembered notification no longer marks a valid place to continue from.
    source.extraListeners.append({NotifierEvent::notificationsCleared,
                                  makeNotifierCallback([paging] { paging->lastFetched = nullptr; })});
    return source;
}
