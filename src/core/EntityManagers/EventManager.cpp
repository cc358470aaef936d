/*
 * Fetches the user's events, turns each JSON entry into an Event and keeps the store, the local
 * cache and the scheduled reminders in step with it. An answer runs from fetchEvents through
 * storeEvents to parseEvent, which either stores an entry or withdraws it, and the unread count is
 * redone once at the end. Events that are new and still ahead are also added to the caller's
 * collection for desktop notifications.
 */
#include "EntityManagers/EventManager.h"

#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/FetchedCache.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Logging/LogCategories.h"
#include "Net/ApiSession.h"
#include "Net/Request.h"
#include "Notifications/AppStateManager.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Platform/Clock.h"
#include "Settings/SettingsManager.h"
#include "Json/JsonParseError.h"

#include <QJsonArray>

EventManager &EventManager::defaultManager() {
    // The lambda runs once, on first use, and ties the lookup of events by id to the creation of
    // the manager. The inner callback needs no capture because the manager is static. Nothing
    // called during this setup may ask for defaultManager() again, as its initialization is still
    // in progress.
    static EventManager &_defaultManager = []() -> EventManager & {
        static EventManager manager;
        PlatformNotificationManager::defaultManager().setEventSource(
            [](qint64 id) { return manager.getById(id); });
        return manager;
    }();
    return _defaultManager;
}

QCoro::Task<Response> EventManager::fetchEvents(NotificationItemsPtr notificationItems, bool updatesOnly) {
    const qint64 ownUserId = UserManager::defaultManager().ownUserId();
    // Without a known own user there is no path to ask for, so an empty response comes back and no
    // request is sent.
    if (ownUserId == 0) {
        co_return Response();
    }
    Request request(QStringLiteral("/users/%1/events").arg(ownUserId), RequestMethod::get,
                    ApiSession::currentSid());
    // An incremental fetch needs an earlier time to start from. Without one it falls back to the
    // plain read of up to 20 events.
    if (updatesOnly && lastFetched()) {
        request.setParam(QStringLiteral("changedLaterThanTimestamp"), *lastFetched());
        // Declined events are asked for only here, where the store may still hold them from
        // before.
        request.setParam(QStringLiteral("includeDeclined"), QStringLiteral("1"));
    } else {
        request.setParam(QStringLiteral("limit"), QStringLiteral("20"));
    }

    const Response response = co_await request.send();
    const auto list = response.success() ? response.getElement(QStringLiteral("events")) : std::nullopt;
    if (!list) {
        co_return response;
    }
    if (!list->isArray()) {
        qCWarning(lcStore) << "ignored the events of an answer: not a list";
        co_return response;
    }
    // The time moves on only once a usable list has arrived. After a failed or malformed answer it
    // stays, and the next incremental fetch covers the same span again.
    setLastFetched(response.getRequestTimestamp());
    storeEvents(list->toArray(), notificationItems);
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::eventsUpdated);
    co_return response;
}

// The list is read through a const reference: a loop over a list of its own would copy the whole
// answer first.
void EventManager::storeEvents(const QJsonArray &list, const NotificationItemsPtr &notificationItems) {
    for (const auto &element : list) {
        // An element that is not an object reaches parseEvent as an empty object. One unreadable
        // event does not stop the ones after it.
        parseEvent(element.toObject(), notificationItems);
    }
    updateUnreadEvents();
}

// Returns null only for an unreadable entry. A withdrawn event is returned too, although it is not
// stored, so a result does not mean that the event is in the store.
EventPtr EventManager::parseEvent(const QJsonObject &json, const NotificationItemsPtr &notificationItems) {
    auto event = std::make_shared<Event>();
    try {
        event->initWithJSONData(json);
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "could not read event:" << error.what();
        return nullptr;
    }
    // Embedded users are taken over before the removal check, so they are kept even if the event
    // itself is withdrawn.
    UserManager::defaultManager().addUsers(event->takeEmbeddedUsers());
    const qint64 id = event->id();
    if (event->isRemoved()) {
        removeById(id);
        startDetached(PlatformNotificationManager::defaultManager().removeNotification(id),
                      QStringLiteral("removing the reminder of a withdrawn event"));
        return event;
    }
    const std::optional<qint64> start = event->startTimestamp();
    // This has to run before put(), after which getById would find the event and nothing would
    // count as new. With a start of 1000, an unknown event is reported at 999 but no longer at
    // 1000.
    if (notificationItems && start && id > 0 && !getById(id) &&
        Clock::current().nowInSeconds() < double(*start)) {
        notificationItems->append(event);
    }
    put(event);
    FetchedCache::keep(CachedKind::event, *event, json);
    PlatformNotificationManager::defaultManager().enqueueEventNotification(*event);
    return event;
}

// An event is over when its end has passed, or its start if it has no end. One from 100 to 200
// stays at 150 and goes at 201; one with neither time is never removed here.
void EventManager::removeOldEvents() {
    const double now = Clock::current().nowInSeconds();
    for (const EventPtr &event : entitiesInInsertionOrder()) {
        const std::optional<qint64> over =
            event->endTimestamp() ? event->endTimestamp() : event->startTimestamp();
        if (over && double(*over) < now) {
            removeById(event->id());
        }
    }
}

// The count is stored before the badges are updated, so that they can read the new value.
void EventManager::updateUnreadEvents() {
    const QList<EventPtr> events = entitiesInInsertionOrder();
    _unreadEventsCount = int(std::count_if(events.begin(), events.end(),
                                           [](const EventPtr &event) { return event->isNewToUser(); }));
    AppStateManager::defaultManager().updateBadges();
}

// Enqueues reminders for the events already held, in display order. If the setting is off, none
// are enqueued.
void EventManager::enqueueAllNotifications() {
    if (!SettingsManager::defaultManager().eventPlatformNotificationsEnabled()) {
        return;
    }
    PlatformNotificationManager &notifications = PlatformNotificationManager::defaultManager();
    for (const EventPtr &event : updateOrderedEntities()) {
        notifications.enqueueEventNotification(*event);
    }
}

// Keeps the cache from bringing a removed event back at a later start. While cached records are
// being replayed, the cache is left untouched.
void EventManager::entityRemoved(qint64 id) {
    FetchedCache::forget(CachedKind::event, id);
}
