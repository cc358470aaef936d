#pragma once

#include "Entities/Event.h"
#include "Entities/IListEntity.h"
#include "Entities/User.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

// Raises the desktop notifications of new items and event reminders, and removes stale ones,
// through the platform's toast and notification services (Platform/).
//
// Every toast carries an activation payload, a JSON object: {"type": "c", "id": chat id} opens that
// chat, {"type": "e"} the events tab, {"type": "n"} the notifications tab.
class PlatformNotificationManager {
public:
    static inline const QString channel = QStringLiteral("notificationChannel");
    static inline const QString eventsChannel = QStringLiteral("notificationChannelEvents");
    static constexpr std::chrono::milliseconds defaultReminderCheckInterval = std::chrono::seconds(60);

    static PlatformNotificationManager &defaultManager();

    // Loads the action label, initialises the notification service with the activation handler
    // and starts the reminder check.
    QCoro::Task<bool> init();
    // Asks whether a notification launched the application and holds its payload.
    QCoro::Task<void> initLaunchDetails();
    // Handles a held launch payload once the main window is shown; it is handled only once.
    void handleLaunchDetails();
    void requestPermissions();

    // A message (with its chat id as reference), a service notification or an event. Shows nothing
    // for an entity without text.
    void showNotification(const std::shared_ptr<IListEntity> &entity, std::optional<qint64> referenceId = {});
    // Cancels the shown notification and a waiting reminder of this id. A failure of the platform
    // service ends the call with its error and keeps the reminder.
    QCoro::Task<void> removeNotification(qint64 id);
    QCoro::Task<void> removeAllNotifications();
    // Queues the event's reminder, when event notifications are on and the event has a start.
    void enqueueEventNotification(const Event &event);

    // Where the reminder check finds the current state of a queued event; the event store registers
    // itself. An id it does not know (yet) stays queued.
    using EventSource = std::function<EventPtr(qint64 id)>;
    void setEventSource(EventSource source) { _eventSource = std::move(source); }

    // How often the waiting reminders are checked; takes effect at the next init.
    void setReminderCheckInterval(std::chrono::milliseconds interval) { _reminderCheckInterval = interval; }
    // Shows the reminders of the queued events that start within the lead time of the settings
    // ("eventReminder" minutes), or have started already. Runs on every tick of the reminder timer.
    void checkReminders();

    // Turns the payload text of an activated notification into the tab change it stands for.
    // A payload that is not a JSON object, or has an "id" that is not an integer, is logged.
    void handleActivation(const QString &payload);

    // The reminders the account's cache says were shown in an earlier run: not shown again.
    void restoreRemindedEvents(const QSet<qint64> &eventIds);
    // Another account, or none: its events' reminders say nothing about the next one's.
    void forgetRemindedEvents() { _remindedEvents.clear(); }

    const QSet<qint64> &pendingReminders() const { return _pendingReminders; }
    const QSet<qint64> &remindedEvents() const { return _remindedEvents; }
    bool hasLaunchPayload() const { return _launchPayload.has_value(); }

private:
    // The sender's picture, when the download cache already has it. Pictures are never downloaded
    // for a toast: the toast would wait, or appear without it anyway.
    static std::optional<QString> cachedPicture(const UserPtr &person);
    static void applyActionLabel();
    // Throws JsonParseError when "type" is not a text or "id" is not an integer.
    static void handlePayload(const QJsonObject &payload);
    void startReminderTimer();
    void showReminder(const Event &event);

    QSet<qint64> _pendingReminders;
    QSet<qint64> _remindedEvents;
    std::optional<QJsonObject> _launchPayload;
    EventSource _eventSource;
    std::chrono::milliseconds _reminderCheckInterval = defaultReminderCheckInterval;
    // Owned by the application object, so it goes before the event loop does.
    QPointer<QTimer> _reminderTimer;
};
