/*
 * Turns a message, a notification or an event into a toast for the current ToastService.
 * contentOf() gathers sender, text, payload and channel by the entity's type, and
 * showNotification() builds the toast from them. Removal goes through NotificationService and also
 * drops ids from _pendingReminders, which enqueueEventNotification() fills.
 */
#include "Service/PlatformNotificationManager.h"

#include "Entities/Message.h"
#include "Entities/Notification.h"
#include "EntityManagers/UserManager.h"
#include "Platform/NotificationService.h"
#include "Platform/ToastService.h"
#include "Service/SettingsManager.h"

#include <QJsonObject>

namespace {
struct ToastContent {
    UserPtr person;
    std::optional<QString> text;
    QJsonObject payload;
    // Messages and notifications keep this default; only events replace it.
    QString channel = PlatformNotificationManager::channel;
};

// Who the toast is from, what it says, and where activating it leads.
ToastContent contentOf(const IListEntity &entity, std::optional<qint64> referenceId) {
    const UserManager &users = UserManager::defaultManager();
    ToastContent content;
    if (const auto *message = dynamic_cast<const Message *>(&entity)) {
        content.person = users.getById(message->senderID());
        content.text = message->mainText();
        // With reference 42 the payload is type "c" and id 42. Without a reference it stays empty,
        // so activating the toast carries no target.
        if (referenceId) {
            content.payload = {{QStringLiteral("type"), QStringLiteral("c")},
                               {QStringLiteral("id"), *referenceId}};
        }
    } else if (const auto *notification = dynamic_cast<const Notification *>(&entity)) {
        content.person = users.getById(notification->creatorId());
        content.text = notification->title();
        content.payload = {{QStringLiteral("type"), QStringLiteral("n")}};
    } else if (const auto *event = dynamic_cast<const Event *>(&entity)) {
        content.person = users.getById(event->creatorId());
        content.text = event->title();
        content.payload = {{QStringLiteral("type"), QStringLiteral("e")}};
        content.channel = PlatformNotificationManager::eventsChannel;
    }
    return content;
}
} // namespace

PlatformNotificationManager &PlatformNotificationManager::defaultManager() {
    static PlatformNotificationManager _defaultManager;
    return _defaultManager;
}

void PlatformNotificationManager::showNotification(std::shared_ptr<IListEntity> entity,
                                                   std::optional<qint64> referenceId) {
    if (!entity) {
        return;
    }
    ToastContent content = contentOf(*entity, referenceId);
    // An entity of none of the three types has no text either, so it ends here too.
    if (!content.text || content.text->isEmpty()) {
        return;
    }
    Toast toast;
    // Message 7 with reference 42 gets the tag "42", so the next message with that reference
    // replaces the toast on screen. Without a reference the tag is "7".
    toast.tag = QString::number(referenceId.value_or(entity->id()));
    // A person who is not found leaves the title empty; the toast is still shown.
    toast.title = content.person ? content.person->displayName() : QString();
    toast.body = *content.text;
    toast.imagePath = cachedPicture(content.person);
    toast.payload = content.payload;
    toast.channel = content.channel;
    ToastService::current().show(toast);
}

std::optional<QString> PlatformNotificationManager::cachedPicture(const UserPtr &) {
    return std::nullopt;
}

QCoro::Task<void> PlatformNotificationManager::removeNotification(qint64 id) {
    // The reminder is dropped only after the cancel has completed; if that throws, the id stays in
    // _pendingReminders.
    co_await NotificationService::current().cancel(id);
    _pendingReminders.remove(id);
}

QCoro::Task<void> PlatformNotificationManager::removeAllNotifications() {
    co_await NotificationService::current().cancelAll();
    _pendingReminders.clear();
}

void PlatformNotificationManager::enqueueEventNotification(const Event &event) {
    // An event without a start timestamp, or with the setting off, is passed over silently.
    if (SettingsManager::defaultManager().eventPlatformNotificationsEnabled() && event.startTimestamp()) {
        _pendingReminders.insert(event.id());
    }
}
