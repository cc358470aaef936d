/*
 * Fetches the signed-in user's notifications, keeps them in memory and in a local cache, and turns
 * them into the rows to show. A fetch hands its list to storeNotifications, which passes each
 * element through parseNotification; hidden elements go to handleHiddenNotification, which removes
 * messages' notifications, events or chats instead of adding a row. updateOrderedEntities then
 * sorts what is held and folds related notifications into one row. Separately, a long poll reports
 * that something changed, and handleListenerResponse compares its timestamp with the last one
 * seen. An unread count is requested on its own and feeds the badges.
 */
#include "EntityManagers/NotificationManager.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/FetchedCache.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Logging/LogCategories.h"
#include "Net/ApiSession.h"
#include "Net/Request.h"
#include "Notifications/AppStateManager.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Settings/SettingsManager.h"
#include "Json/JsonReader.h"

#include <QHash>

namespace {
// Service signals among the hidden notification types that change what the stores hold.
enum HiddenSignal : qint64 { messageRemoved = 1002, eventRemoved = 1003, chatRemoved = 1004 };

// For user 7, "/count" as the second argument gives "/users/7/notifications/count"; without it the
// path ends at "notifications".
QString notificationsPath(qint64 ownUserId, const QString &below = QString()) {
    return QStringLiteral("/users/%1/notifications%2").arg(ownUserId).arg(below);
}

// Shared by the list request and the count request, so that both ask about the same feed and the
// count fits the rows.
void setFeedParams(Request &request) {
    request.setParam(QStringLiteral("projectRelated"), QStringLiteral("1"));
    request.setParam(QStringLiteral("includeTasks"), QStringLiteral("1"));
}

// The integer under key of a successful answer; none (and a log line) when it is not one.
std::optional<qint64> integerOfAnswer(const Response &response, const QString &key) {
    // An answer without JSON gives none silently; the log line below is for a value that is there
    // but cannot be read.
    if (!response.jsonData()) {
        return std::nullopt;
    }
    try {
        return JsonReader(*response.jsonData()).optionalInteger(key);
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "ignored the answer's" << key << ":" << error.what();
        return std::nullopt;
    }
}

// The word "null" keeps a missing id apart from a real id of 0, which would give "0".
QString groupKeyPart(const std::optional<qint64> &value) {
    return value ? QString::number(*value) : QStringLiteral("null");
}

// Notifications about the same thing, in the same read state, are shown as one row.
QString groupKey(const Notification &notification) {
    // An unread notification with listener message 12 and no reference object gets "12_null_true".
    // Once read, its key ends in "false", so it no longer counts towards the unread row.
    return groupKeyPart(notification.listenerMessageID()) + QLatin1Char('_') +
           groupKeyPart(notification.refObjectID()) + QLatin1Char('_') +
           (notification.isUnread() ? QStringLiteral("true") : QStringLiteral("false"));
}
} // namespace

NotificationManager &NotificationManager::defaultManager() {
    static NotificationManager _defaultManager;
    return _defaultManager;
}

// Runs in one of two modes: changes since the last fetch, or one page of the list, optionally
// older than a given point. Listeners are told only after the whole list is stored.
QCoro::Task<Response> NotificationManager::fetchNotifications(bool updatesOnly,
                                                              NotificationItemsPtr notificationItems,
                                                              std::optional<qint64> olderThanId,
                                                              std::optional<QString> olderThanTimestamp,
                                                              std::optional<QString> statusForOrder,
                                                              QString limit, PageCallback callback) {
    // An own user id of 0 means there is no user to build the path for, so no request is sent.
    const qint64 ownUserId = UserManager::defaultManager().ownUserId();
    if (ownUserId == 0) {
        co_return Response();
    }
    Request request(notificationsPath(ownUserId), RequestMethod::get, ApiSession::currentSid());
    setFeedParams(request);
    // Without an earlier fetch there is no timestamp to start from, so even an updates-only call
    // falls through to the page request. In the updates mode, limit and the older-than arguments
    // are not used. Only this mode asks for hidden entries, which carry the removals.
    if (updatesOnly && lastFetched()) {
        request.setParam(QStringLiteral("changedLaterThanTimestamp"), *lastFetched());
        request.setParam(QStringLiteral("includeHidden"), QStringLiteral("1"));
    } else {
        // The timestamp decides whether paging applies: an id passed without one is ignored.
        if (olderThanTimestamp) {
            request.setParam(QStringLiteral("olderThanTimestamp"), *olderThanTimestamp);
            request.setParam(QStringLiteral("olderThanID"),
                             olderThanId ? std::optional<QString>(QString::number(*olderThanId))
                                         : std::nullopt);
        }
        request.setParam(QStringLiteral("limit"), limit);
    }
    if (SettingsManager::defaultManager().sortUnreadNotificationsFirst()) {
        request.setParam(QStringLiteral("orderByStatus"), QStringLiteral("1"));
        if (statusForOrder) {
            request.setParam(QStringLiteral("statusForOrder"), *statusForOrder);
        }
    }

    const Response response = co_await request.send();
    const auto list =
        response.success() ? response.getElement(QStringLiteral("notifications")) : std::nullopt;
    // Covers both a failed request and an answer without the list. Returning here leaves the
    // last-fetched timestamp as it was, so the next updates-only fetch starts from the same point.
    if (!list) {
        co_return response;
    }
    if (!list->isArray()) {
        qCWarning(lcStore) << "ignored the notifications of an answer: not a list";
        co_return response;
    }
    // This becomes changedLaterThanTimestamp of the next updates-only fetch.
    setLastFetched(response.getRequestTimestamp());
    const NotificationPtr last = storeNotifications(list->toArray(), notificationItems);
    // The callback gets null when the list held nothing but hidden or unreadable entries, so it
    // must check its argument.
    if (callback) {
        callback(last);
    }
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::notificationsUpdated);
    co_return response;
}

// The list is read through a const reference: a loop over a list of its own would copy the whole
// answer first.
NotificationPtr NotificationManager::storeNotifications(const QJsonArray &list,
                                                        const NotificationItemsPtr &notificationItems) {
    // Hidden and unreadable elements yield null and are passed over, so this ends as the last
    // notification that can be shown, even if the list closes with a hidden one.
    NotificationPtr last;
    for (const auto &element : list) {
        if (NotificationPtr notification = parseNotification(element.toObject(), notificationItems)) {
            last = std::move(notification);
        }
    }
    return last;
}

// Returns null for unreadable and for hidden entries. One unreadable entry is logged and does not
// stop the rest of the list.
NotificationPtr NotificationManager::parseNotification(const QJsonObject &json,
                                                       const NotificationItemsPtr &notificationItems) {
    NotificationPtr notification;
    try {
        notification = std::make_shared<Notification>(json);
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "could not read notification:" << error.what();
        return nullptr;
    }
    // Comes before the hidden check, so that users embedded in a hidden notification reach the
    // user store too.
    UserManager::defaultManager().addUsers(notification->takeEmbeddedUsers());
    if (notification->isHidden()) {
        handleHiddenNotification(*notification);
        return nullptr;
    }
    const qint64 id = notification->id();
    // Must be looked up before put below: both checks that follow compare the new state with the
    // one held until now.
    const NotificationPtr stored = getById(id);
    // Only an unread notification that was not held before counts as new; a changed version of a
    // held one is not reported again.
    if (notificationItems && id > 0 && notification->isUnread() && !stored) {
        notificationItems->append(notification);
    }
    if (!notification->isUnread() && stored && stored->isUnread()) {
        // Read elsewhere: its desktop notification is stale.
        startDetached(PlatformNotificationManager::defaultManager().removeNotification(id),
                      QStringLiteral("removing the desktop notification of a read notification"));
    }
    // A notification lacking a positive id, a creation time or a message id is still returned to
    // the caller, but neither held nor cached.
    if (id > 0 && notification->creationTimestamp() && notification->messageId()) {
        put(notification);
        FetchedCache::keep(CachedKind::notification, *notification, json);
    }
    return notification;
}

// Types other than the three signals are ignored. Ids are checked first, since a signal may come
// without one.
void NotificationManager::handleHiddenNotification(const Notification &notification) {
    auto &notifier = NotifierManager::defaultManager();
    switch (notification.type()) {
    case messageRemoved: { // so are the notifications about the message
        const std::optional<qint64> messageId = notification.messageId();
        if (!messageId || *messageId <= 0) {
            return;
        }
        for (const NotificationPtr &stored : entitiesInInsertionOrder()) {
            if (stored->messageId() == messageId) {
                removeById(stored->id());
            }
        }
        return;
    }
    case eventRemoved: {
        const std::optional<qint64> eventId = notification.refObjectID();
        EventManager &events = EventManager::defaultManager();
        // Events are touched, and their listeners told, only if the event is held; a signal about
        // an unknown event changes nothing.
        if (eventId && *eventId > 0 && events.getById(*eventId)) {
            events.removeById(*eventId);
            events.updateUnreadEvents();
            notifier.notifyListeners(NotifierEvent::eventsUpdated);
        }
        return;
    }
    case chatRemoved: {
        const std::optional<qint64> chatId = notification.refObjectID();
        if (chatId && *chatId > 0) {
            ChatManager &chats = ChatManager::defaultManager();
            // The chat goes first, so that the unread update works on the remaining chats and the
            // publishing comes last.
            chats.removeById(*chatId);
            chats.updateUnreadChats();
        }
        ChatManager::defaultManager().publishChanges();
        return;
    }
    default:
        return;
    }
}

QCoro::Task<Response> NotificationManager::countUnreadNotifications() {
    const qint64 ownUserId = UserManager::defaultManager().ownUserId();
    if (ownUserId == 0) {
        co_return Response();
    }
    Request request(notificationsPath(ownUserId, QStringLiteral("/count")), RequestMethod::get,
                    ApiSession::currentSid());
    setFeedParams(request);
    request.setParam(QStringLiteral("status"), QStringLiteral("0"));
    if (SettingsManager::defaultManager().groupNotifications()) {
        request.setParam(QStringLiteral("grouped"), QStringLiteral("1"));
    }
    const Response response = co_await request.send();
    // A failed request or an unreadable count leaves the previous count and the badges as they
    // are.
    if (response.success()) {
        if (const auto count = integerOfAnswer(response, QStringLiteral("count"))) {
            _unreadNotificationsCount = int(*count);
            AppStateManager::defaultManager().updateBadges();
        }
    }
    co_return response;
}

// Works in three steps: sort, reset every group count to 1, then fold groups if the setting asks
// for it. The counts are written to the shared notifications themselves, although the method is
// const.
QList<NotificationPtr> NotificationManager::updateOrderedEntities() const {
    QList<NotificationPtr> ordered;
    if (SettingsManager::defaultManager().sortUnreadNotificationsFirst()) {
        ordered = entitiesInInsertionOrder();
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const NotificationPtr &a, const NotificationPtr &b) {
                             // Unread goes before read; within the same read state the usual
                             // comparison decides, and the stable sort leaves ties in insertion
                             // order.
                             if (a->id() != b->id() && a->isUnread() != b->isUnread()) {
                                 return a->isUnread();
                             }
                             return compare(*a, *b, 1) < 0;
                         });
    } else {
        ordered = AManager<Notification>::updateOrderedEntities();
    }
    // A count left from an earlier grouping must not show on a row that no longer heads a group.
    for (const NotificationPtr &notification : ordered) {
        notification->setGroupCount(1);
    }
    if (!SettingsManager::defaultManager().groupNotifications()) {
        return ordered;
    }
    QHash<QString, NotificationPtr> groupHeads;
    QList<NotificationPtr> grouped;
    for (const NotificationPtr &notification : ordered) {
        const QString key = groupKey(*notification);
        // The first notification of a key in display order heads the group, and later ones only
        // raise its count. With keys K, L, K the result is two rows: K with count 2, then L with
        // count 1.
        if (const NotificationPtr head = groupHeads.value(key)) {
            head->setGroupCount(head->groupCount() + 1);
        } else {
            groupHeads.insert(key, notification);
            grouped.append(notification);
        }
    }
    return grouped;
}

void NotificationManager::clearAll() {
    // Emptied before the event goes out, so that listeners reading the store find nothing left.
    AManager<Notification>::clearAll();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::notificationsCleared);
}

QCoro::Task<Response> NotificationManager::listenForNotificationUpdates(bool waitForChanges) {
    try {
        Request request(QStringLiteral("/listen/notifications"), RequestMethod::get,
                        ApiSession::currentSid());
        // Without waiting, the timestamp is left out. With it, the service is told the last change
        // already seen here.
        if (waitForChanges) {
            request.setParam(QStringLiteral("lastNotificationTimestamp"),
                             QString::number(_lastChangeTimestamp));
        }
        co_return co_await request.send();
    } catch (const std::exception &error) {
        qCWarning(lcStore).noquote() << "listening for updates failed:" << error.what();
        co_return Response();
    }
}

// True means there is something new to fetch. With 100 stored, an answer of 100 gives false, while
// 105 is stored and gives true. If the fetch that follows fails, reportChangesAgainAfter(100)
// lowers the value so that the next poll reports the change again.
bool NotificationManager::handleListenerResponse(const Response &response) {
    if (!response.success()) {
        return false;
    }
    const auto changed = integerOfAnswer(response, QStringLiteral("lastNotificationChangeTimestamp"));
    if (!changed || *changed <= _lastChangeTimestamp) {
        return false;
    }
    _lastChangeTimestamp = *changed;
    return true;
}

// Counterpart of the keep in parseNotification: without it a removed notification would stay in
// the cache.
void NotificationManager::entityRemoved(qint64 id) {
    FetchedCache::forget(CachedKind::notification, id);
}
