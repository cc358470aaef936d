#pragma once

#include "Entities/Event.h"
#include "Entities/IListEntity.h"
#include "Entities/User.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <memory>
#include <optional>

// Raises the desktop notifications of new items and event reminders, and removes stale ones,
// through the platform's toast and notification services (Platform/).
class PlatformNotificationManager {
public:
    static inline const QString channel = QStringLiteral("notificationChannel");
    static inline const QString eventsChannel = QStringLiteral("notificationChannelEvents");

    static PlatformNotificationManager &defaultManager();

    // A message (with its chat id as reference), a service notification or an event. Shows nothing
    // for an entity without text.
    void showNotification(std::shared_ptr<IListEntity> entity, std::optional<qint64> referenceId = {});
    // Cancels the shown notification and a waiting reminder of this id. A failure of the platform
    // service ends the call with its error and keeps the reminder.
    QCoro::Task<void> removeNotification(qint64 id);
    QCoro::Task<void> removeAllNotifications();
    // Queues the event's reminder, when event notifications are on and the event has a start.
    void enqueueEventNotification(const Event &event);

    const QSet<qint64> &pendingReminders() const { return _pendingReminders; }

private:
    // The sender's picture from the download cache; none until that cache exists. Pictures are
    // never downloaded for a toast.
    static std::optional<QString> cachedPicture(const UserPtr &person);

    QSet<qint64> _pendingReminders;
};
