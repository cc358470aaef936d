/*
 * Turns entities and due events into toasts, and activated toasts back into tab changes. An
 * activation payload arrives through the handler that init registers, a launch payload through
 * initLaunchDetails, which has to finish before handleLaunchDetails can find anything; both pass
 * parsePayload and end in handlePayload. Reminders take a path of their own:
 * enqueueEventNotification queues an event id, the timer started by init runs checkReminders, and
 * a shown reminder's id moves from _pendingReminders to _remindedEvents, which is also written to
 * the local store.
 */
#include "Notifications/PlatformNotificationManager.h"

#include "Entities/Message.h"
#include "Entities/Notification.h"
#include "Entities/UserLookup.h"
#include "EventBus/NotifierManager.h"
#include "Files/FileManager.h"
#include "Localization/DateFormatter.h"
#include "Localization/LocalizationLookup.h"
#include "Logging/LogCategories.h"
#include "Notifications/ShownReminders.h"
#include "Platform/Clock.h"
#include "Platform/NotificationService.h"
#include "Platform/ToastService.h"
#include "Settings/SettingsManager.h"
#include "Store/LocalStore.h"
#include "Json/JsonReader.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <limits>

namespace {
constexpr int chatsTab = 0;
constexpr int eventsTab = 1;
constexpr int notificationsTab = 2;

// Payloads come from our own toasts, but through the platform; anything else is logged and dropped.
std::optional<QJsonObject> parsePayload(const QString &text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A top-level array parses without an error as well, so the document's kind is checked
    // separately.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(lcNotify) << "notification payload is not a JSON object";
        return std::nullopt;
    }
    return document.object();
}

std::optional<int> chatIdOf(const JsonReader &payload) {
    const std::optional<qint64> id = payload.optionalInteger(QStringLiteral("id"));
    // The range is checked before the cast to int: 3000000000 would otherwise come out as
    // -1294967296 and name another chat. Without an id the result is empty, and the chats tab is
    // requested without a chat.
    if (id && (*id < std::numeric_limits<int>::min() || *id > std::numeric_limits<int>::max())) {
        throw JsonParseError(QStringLiteral("id"),
                             QStringLiteral("expected a chat id, found a number out of range"));
    }
    return id ? std::optional<int>(int(*id)) : std::nullopt;
}

// An entity type that contentOf does not recognise leaves these defaults in place; with no text
// set, showNotification then drops it. Only events replace the default channel.
struct ToastContent {
    UserPtr person;
    std::optional<QString> text;
    QJsonObject payload;
    QString channel = PlatformNotificationManager::channel;
};

// Who the toast is from, what it says, and where activating it leads.
ToastContent contentOf(const IListEntity &entity, std::optional<qint64> referenceId) {
    const UserLookup &users = UserLookup::current();
    ToastContent content;
    if (const auto *message = dynamic_cast<const Message *>(&entity)) {
        content.person = users.userById(message->senderID());
        content.text = message->mainText();
        // Without a chat id the payload stays an empty object, which names no tab to open.
        if (referenceId) {
            content.payload = {{QStringLiteral("type"), QStringLiteral("c")},
                               {QStringLiteral("id"), *referenceId}};
        }
    } else if (const auto *notification = dynamic_cast<const Notification *>(&entity)) {
        content.person = users.findUser(notification->creatorId());
        content.text = notification->title();
        content.payload = {{QStringLiteral("type"), QStringLiteral("n")}};
    } else if (const auto *event = dynamic_cast<const Event *>(&entity)) {
        content.person = users.findUser(event->creatorId());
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

QCoro::Task<bool> PlatformNotificationManager::init() {
    applyActionLabel();
    // The handler captures nothing and looks the manager up at each activation. The timer starts
    // only after initialize has completed; an exception from it ends init before that.
    co_await NotificationService::current().initialize(
        [](const QString &payload) { defaultManager().handleActivation(payload); });
    startReminderTimer();
    co_return true;
}

void PlatformNotificationManager::applyActionLabel() {
    try {
        const auto localizations = initBackgroundTranslation();
        ToastService::current().setActionLabel(localizations->platform_notification_action());
    } catch (const std::exception &error) {
        // The toasts keep the service's own label.
        qCWarning(lcNotify).noquote() << error.what();
    }
}

// Replaces the timer of an earlier init, so a repeated call applies a changed interval and does
// not leave two timers running checkReminders. The QPointer reads as null once the application
// object has deleted the timer, which keeps it from being deleted twice.
void PlatformNotificationManager::startReminderTimer() {
    if (_reminderTimer) {
        _reminderTimer->stop();
        delete _reminderTimer;
    }
    _reminderTimer = new QTimer(QCoreApplication::instance());
    _reminderTimer->setInterval(_reminderCheckInterval);
    QObject::connect(_reminderTimer, &QTimer::timeout, [] { defaultManager().checkReminders(); });
    // The first check comes one full interval after this, not at once.
    _reminderTimer->start();
}

// Only stores the payload; handleLaunchDetails acts on it later. A missing or malformed payload
// leaves _launchPayload as it was, and a standard exception is logged here so that the awaiting
// start-up code carries on.
QCoro::Task<void> PlatformNotificationManager::initLaunchDetails() {
    try {
        const std::optional<QString> payload = co_await NotificationService::current().launchPayload();
        if (!payload) {
            co_return;
        }
        if (auto object = parsePayload(*payload)) {
            _launchPayload = std::move(*object);
        }
    } catch (const std::exception &error) {
        qCWarning(lcNotify).noquote() << "launch details failed:" << error.what();
    }
}

void PlatformNotificationManager::handleLaunchDetails() {
    // Forgotten before it is handled, so a payload that fails is not tried again on the next call.
    const std::optional<QJsonObject> payload = std::exchange(_launchPayload, std::nullopt);
    if (!payload) {
        return;
    }
    try {
        handlePayload(*payload);
    } catch (const std::exception &error) {
        qCWarning(lcNotify).noquote() << "launch payload failed:" << error.what();
    }
}

void PlatformNotificationManager::handleActivation(const QString &payload) {
    const std::optional<QJsonObject> object = parsePayload(payload);
    if (!object) {
        return;
    }
    // handlePayload throws on wrongly typed fields; standard exceptions stop here instead of
    // travelling into the notification service that called the handler.
    try {
        handlePayload(*object);
    } catch (const std::exception &error) {
        qCWarning(lcNotify).noquote() << "notification activation failed:" << error.what();
    }
}

// A missing or unknown type changes no tab, since an empty optional equals none of the letters.
// The id is read for "c" alone: {"type": "c", "id": 42} ends as showTab(0, 42), while an id beside
// "e" or "n" is ignored.
void PlatformNotificationManager::handlePayload(const QJsonObject &payload) {
    const JsonReader reader(payload);
    const std::optional<QString> type = reader.optionalText(QStringLiteral("type"));
    NotifierManager &notifier = NotifierManager::defaultManager();
    if (type == QLatin1String("n")) {
        notifier.showTab(notificationsTab);
    } else if (type == QLatin1String("e")) {
        notifier.showTab(eventsTab);
    } else if (type == QLatin1String("c")) {
        notifier.showTab(chatsTab, chatIdOf(reader));
    }
}

// Desktop notifications need no permission on Linux: the notification server shows what it is given,
// and the user silences an application in the desktop's own settings.
void PlatformNotificationManager::requestPermissions() {}

void PlatformNotificationManager::showNotification(const std::shared_ptr<IListEntity> &entity,
                                                   std::optional<qint64> referenceId) {
    if (!entity) {
        return;
    }
    ToastContent content = contentOf(*entity, referenceId);
    if (!content.text || content.text->isEmpty()) {
        return;
    }
    Toast toast;
    // The reference id takes precedence, so the messages of one chat share a tag: message 1001 in
    // chat 42 gets "42". Without a reference the entity's own id is used.
    toast.tag = QString::number(referenceId.value_or(entity->id()));
    toast.title = content.person ? content.person->displayName() : QString();
    toast.body = *content.text;
    toast.imagePath = cachedPicture(content.person);
    toast.payload = content.payload;
    toast.channel = content.channel;
    ToastService::current().show(toast);
}

std::optional<QString> PlatformNotificationManager::cachedPicture(const UserPtr &person) {
    if (!person || !person->imageURL()) {
        return std::nullopt;
    }
    return FileManager::defaultManager().getLocalFilePathIfExists(*person->imageURL());
}

QCoro::Task<void> PlatformNotificationManager::removeNotification(qint64 id) {
    co_await NotificationService::current().cancel(id);
    _pendingReminders.remove(id);
}

QCoro::Task<void> PlatformNotificationManager::removeAllNotifications() {
    co_await NotificationService::current().cancelAll();
    // Also drops ids queued while cancelAll was awaited. _remindedEvents is kept, so reminders
    // already shown do not come back.
    _pendingReminders.clear();
}

// Queues only the id, so queuing an event twice has no further effect and checkReminders works
// with the start time the event has by then. An id already in _remindedEvents is accepted here but
// passed over by the check.
void PlatformNotificationManager::enqueueEventNotification(const Event &event) {
    if (SettingsManager::defaultManager().eventPlatformNotificationsEnabled() && event.startTimestamp()) {
        _pendingReminders.insert(event.id());
    }
}

void PlatformNotificationManager::checkReminders() {
    const qint64 now = Clock::current().now().toMSecsSinceEpoch();
    // The cast comes first so that the product is computed in 64 bits; 15 minutes give 900000 ms.
    const qint64 leadMs = qint64(SettingsManager::defaultManager().eventReminderInMinutes()) * 60000;

    // Collected first: showing a reminder changes the pending set.
    QList<EventPtr> due;
    for (const qint64 id : std::as_const(_pendingReminders)) {
        // An id whose event is not (yet) known stays queued.
        const EventPtr event = _eventSource ? _eventSource(id) : nullptr;
        // Start times are in seconds and are scaled to milliseconds for the comparison. It is
        // strict: at 10:00:00 with a lead of 15 minutes, an event starting at 10:14:59 is due,
        // while one at 10:15:00 waits for a later check. There is no lower bound, so events that
        // have already started qualify too.
        if (event && event->startTimestamp() && !_remindedEvents.contains(id) &&
            *event->startTimestamp() * 1000 < now + leadMs) {
            due.append(event);
        }
    }
    for (const EventPtr &event : due) {
        showReminder(*event);
        _remindedEvents.insert(event->id());
        _pendingReminders.remove(event->id());
    }
    // The whole set is written once per round, after the loop, and only if a reminder was shown.
    if (!due.isEmpty())
        LocalStore::defaultStore().setMeta(ShownReminders::metaKey, ShownReminders::encode(_remindedEvents));
}

void PlatformNotificationManager::restoreRemindedEvents(const QSet<qint64> &eventIds) {
    // Merged rather than assigned, so reminders shown before the cache was read stay marked.
    _remindedEvents.unite(eventIds);
}

void PlatformNotificationManager::showReminder(const Event &event) {
    if (!event.startTimestamp()) {
        return;
    }
    // The event's own start date is preferred; the fallback reads the timestamp as seconds and
    // gives local time.
    const QDateTime start =
        event.startDate().value_or(QDateTime::fromSecsSinceEpoch(*event.startTimestamp()));
    QString body = DateFormatter::formatSkeleton(start, QStringLiteral("jm"));
    // A location "Room 2" adds " | Room 2" after the time; an empty one must not leave a bare
    // separator.
    if (event.location() && !event.location()->isEmpty()) {
        body += QStringLiteral(" | ") + *event.location();
    }
    Toast toast;
    toast.tag = QString::number(event.id());
    toast.title = event.title();
    toast.body = body;
    // Carries no event id: activation opens the events tab, not this particular event.
    toast.payload = {{QStringLiteral("type"), QStringLiteral("e")}};
    toast.channel = eventsChannel;
    ToastService::current().show(toast);
}
