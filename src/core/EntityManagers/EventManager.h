#pragma once

#include "Entities/Event.h"
#include "EntityManagers/AManager.h"
#include "EntityManagers/NotificationItems.h"
#include "Net/Response.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>

class EventManager : public AManager<Event> {
public:
    static EventManager &defaultManager();

    QCoro::Task<Response> fetchEvents(NotificationItemsPtr notificationItems, bool updatesOnly);
    EventPtr parseEvent(const QJsonObject &json, const NotificationItemsPtr &notificationItems);
    // Stores every event of an answer's list and counts the unread events again.
    void storeEvents(const QJsonArray &list, const NotificationItemsPtr &notificationItems);
    void removeOldEvents();
    void updateUnreadEvents();
    void enqueueAllNotifications();
    int unreadEventsCount() const { return _unreadEventsCount; }

protected:
    void entityRemoved(qint64 id) override;
    // Events run from the earliest start to the latest.
    int direction() const override { return -1; }

private:
    int _unreadEventsCount = 0;
};
