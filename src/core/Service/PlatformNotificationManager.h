#pragma once

#include "Entities/Event.h"
#include "Entities/IListEntity.h"

#include <QCoro/QCoroTask>
#include <QSet>

#include <memory>
#include <optional>

// Raises the desktop notifications of new items and event reminders, and removes stale ones,
// through the platform's toast and notification services (Platform/).
class PlatformNotificationManager {
public:
    static PlatformNotificationManager &defaultManager();

    // A message (with its chat id as reference), a service notification or an event.
    void showNotification(std::shared_ptr<IListEntity> entity, std::optional<qint64> referenceId = {});
    QCoro::Task<void> removeNotification(qint64 id);
    QCoro::Task<void> removeAllNotifications();
    void enqueueEventNotification(const Event &event);

    const QSet<qint64> &pendingReminders() const { return _pendingReminders; }

private:
    QSet<qint64> _pendingReminders;
};
