#pragma once

#include "Entities/Notification.h"
#include "EntityManagers/AManager.h"
#include "EntityManagers/NotificationItems.h"
#include "Net/Response.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <functional>

class NotificationManager : public AManager<Notification> {
public:
    using PageCallback = std::function<void(NotificationPtr)>;

    static NotificationManager &defaultManager();

    QCoro::Task<Response>
    fetchNotifications(bool updatesOnly = false, NotificationItemsPtr notificationItems = {},
                       std::optional<qint64> olderThanId = {}, std::optional<QString> olderThanTimestamp = {},
                       std::optional<QString> statusForOrder = {}, QString limit = QStringLiteral("20"),
                       PageCallback callback = {});
    NotificationPtr parseNotification(const QJsonObject &json, const NotificationItemsPtr &notificationItems);
    // Stores every notification of an answer's list; answers the last one stored.
    NotificationPtr storeNotifications(const QJsonArray &list, const NotificationItemsPtr &notificationItems);
    void handleHiddenNotification(const Notification &notification);
    QCoro::Task<Response> countUnreadNotifications();

    QList<NotificationPtr> updateOrderedEntities() const override;
    void clearAll() override;

    // The long poll: held by the service until something changes for the user.
    QCoro::Task<Response> listenForNotificationUpdates(bool waitForChanges = true);
    bool handleListenerResponse(const Response &response);

    qint64 lastChangeTimestamp() const { return _lastChangeTimestamp; }
    // The next poll reports the changes after `timestamp` again: their fetch did not get through.
    void reportChangesAgainAfter(qint64 timestamp) {
        _lastChangeTimestamp = std::min(_lastChangeTimestamp, timestamp);
    }
    int unreadNotificationsCount() const { return _unreadNotificationsCount; }

protected:
    void entityRemoved(qint64 id) override;

private:
    qint64 _lastChangeTimestamp = 0;
    int _unreadNotificationsCount = 0;
};
