/*
 * Runs the combined fetch of chats, events, notifications and the unread count, then lets the
 * outcome ripple on: times saved, past events dropped, badges refreshed, desktop notifications
 * raised. The three list fetches share one collection of new items; an incremental fetch passes it
 * to checkNewItems, while a full fetch announces the start and end of loading instead. The
 * last-fetch times live in the individual managers and are copied from there to the settings and
 * the account's cache, and back again. Links to files and detail pages are built in one helper and
 * leave through openExternalUrl.
 */
#include "EntityManagers/EntityManager.h"

#include "Entities/Chat.h"
#include "Entities/Event.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Logging/LogCategories.h"
#include "Net/ApiSession.h"
#include "Net/Request.h"
#include "Net/RequestErrors.h"
#include "Notifications/AppStateManager.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Platform/Clock.h"
#include "Platform/UrlOpener.h"
#include "Settings/SettingsManager.h"
#include "Store/LocalStore.h"
#include "Json/JsonParseError.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace {
// The three keys name the times both in the settings and in the cached JSON object, so changing
// one orphans the values already stored under it in both places.
const QString lastFetchedChatsKey = QStringLiteral("emLastFetchedChats");
const QString lastFetchedEventsKey = QStringLiteral("emLastFetchedEvents");
const QString lastFetchedNotificationsKey = QStringLiteral("emLastFetchedNotifications");

// Fewer ordered notifications than this leave the list short enough to top it up after a fetch.
constexpr int topUpBelow = 15;

// A browser link to a page of the service. The id comes from the service: encoded, it stays one
// parameter value whatever it holds.
QString redirectUrl(const QString &target, const QString &id) {
    // Only the id is percent-encoded; target is inserted as it stands, so callers pass plain words
    // such as "file" or "message". Without a session the sid parameter is present but empty.
    return QStringLiteral("https://") + Request::configuration().serviceAddress +
           QStringLiteral("/redirect?target=") + target + QStringLiteral("&id=") +
           QString::fromLatin1(QUrl::toPercentEncoding(id)) + QStringLiteral("&sid=") +
           ApiSession::currentSid().value_or(QString()) + QStringLiteral("&device=vodudoz");
}

// Waits for every task even when an earlier one failed, so that no request outlives the fetch
// unnoticed; the first failure is passed on afterwards.
template <typename T> QCoro::Task<> awaitRecordingFailure(QCoro::Task<T> &task, std::exception_ptr &failure) {
    try {
        // The result of the task is dropped here: an answer that merely reports failure does not
        // count, only an exception does.
        co_await task;
    } catch (...) {
        // Later failures are swallowed on purpose, since one exception is all that can be
        // rethrown. The order of the awaits, not the order in time, decides which one counts as
        // first.
        if (!failure) {
            failure = std::current_exception();
        }
    }
}
} // namespace

EntityManager &EntityManager::defaultManager() {
    static EntityManager _defaultManager;
    return _defaultManager;
}

// Returns false for request and parse errors, which are logged here, and true otherwise. True does
// not promise that each store got data: fetchEvents, for one, hands back an empty response when no
// own user is known, and that passes as success.
QCoro::Task<bool> EntityManager::fetchAll(bool updatesOnly) {
    NotifierManager &notifier = NotifierManager::defaultManager();
    const bool fullFetch = !updatesOnly;
    if (fullFetch) {
        _loading = true;
        notifier.notifyListeners(NotifierEvent::loadingStarted);
    }
    try {
        // Shared ownership lets each of the fetches append to the same list while it is suspended,
        // and lets this function read the list once they are done.
        auto items = std::make_shared<NotificationItems>();
        NotificationManager &notifications = NotificationManager::defaultManager();
        // Started one after the other without waiting: the four requests run at the same time.
        auto chats = ChatManager::defaultManager().fetchChats(updatesOnly, items);
        auto events = EventManager::defaultManager().fetchEvents(items, updatesOnly);
        auto feed = notifications.fetchNotifications(updatesOnly, items);
        auto count = notifications.countUnreadNotifications();
        std::exception_ptr failure;
        // The tasks are awaited by reference, so they stay alive in this frame until all four are
        // finished. Leaving at the first exception would skip the waits for the rest.
        co_await awaitRecordingFailure(chats, failure);
        co_await awaitRecordingFailure(events, failure);
        co_await awaitRecordingFailure(feed, failure);
        co_await awaitRecordingFailure(count, failure);
        if (failure) {
            std::rethrow_exception(failure);
        }

        // Reached only when none of the four threw, so a failed round leaves the saved times as
        // they were and the next run asks for the longer span again.
        startDetached(storeLastFetchedTimestamps(), QStringLiteral("saving the last-fetch times"));
        // Past events go before the badges are told to update, so that listeners do not look at
        // events that are already over.
        EventManager::defaultManager().removeOldEvents();
        notifier.notifyListeners(NotifierEvent::badgesShouldUpdate);
        if (fullFetch) {
            notifier.notifyListeners(NotifierEvent::loadingFinished);
        } else {
            // Only an incremental fetch raises desktop notifications. After a full fetch the
            // collected items are ignored, otherwise a start would announce everything it loads.
            checkNewItems(*items);
        }
        const QList<NotificationPtr> ordered = notifications.updateOrderedEntities();
        // With 1 to 14 notifications the next older ones are fetched in the background. An empty
        // list is left out because there is no last entry to continue from, and ordered.last()
        // needs one.
        if (!ordered.isEmpty() && ordered.size() < topUpBelow) {
            startDetached(fetchAdditionalNotifications(ordered.last()),
                          QStringLiteral("fetching older notifications"));
        }
    } catch (const RequestError &error) {
        qCWarning(lcStore).noquote() << "fetching all failed:" << error.what();
        finishLoading(fullFetch);
        co_return false;
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "fetching all failed:" << error.what();
        finishLoading(fullFetch);
        co_return false;
    } catch (...) {
        // A fault of the program: the flag is cleared, the error goes on to the caller.
        finishLoading(fullFetch);
        throw;
    }
    if (fullFetch) {
        _loading = false;
    }
    co_return true;
}

void EntityManager::finishLoading(bool fullFetch) {
    // An incremental fetch leaves the flag alone: it may belong to a full fetch still running.
    if (fullFetch) {
        // The flag falls before listeners are told, so one that asks isLoading() in response gets
        // false.
        _loading = false;
        NotifierManager::defaultManager().notifyListeners(NotifierEvent::loadingFinished);
    }
}

// Continues the notification list below lastEntry, which is described by its id, its creation time
// and its read state. The entry must not be null. It is taken by value, so the coroutine holds its
// own reference while it waits.
QCoro::Task<Response> EntityManager::fetchAdditionalNotifications(NotificationPtr lastEntry) {
    // The arguments are made before the co_await: temporaries inside it are not safe with g++ 12.
    const std::optional<qint64> created = lastEntry->creationTimestamp();
    // An entry without a creation time leaves this empty; the id and the read state are still
    // passed.
    std::optional<QString> olderThanTimestamp;
    if (created) {
        olderThanTimestamp = QString::number(*created);
    }
    // The read state is part of the position in the list: "0" continues among the unread entries,
    // "1" among the read ones.
    const QString statusForOrder = lastEntry->isUnread() ? QStringLiteral("0") : QStringLiteral("1");
    // No collection of new items is passed, so what this brings in never reaches checkNewItems:
    // old notifications should not pop up on the desktop.
    auto fetch = NotificationManager::defaultManager().fetchNotifications(
        false, {}, lastEntry->id(), olderThanTimestamp, statusForOrder, QStringLiteral("40"));
    co_return co_await fetch;
}

// Copies the managers' current times into the settings and the account's cache. The result is that
// of saving the settings; the cache write is not part of it.
QCoro::Task<bool> EntityManager::storeLastFetchedTimestamps() {
    SettingsManager &settings = SettingsManager::defaultManager();
    settings.setValue(lastFetchedChatsKey, ChatManager::defaultManager().lastFetched());
    settings.setValue(lastFetchedEventsKey, EventManager::defaultManager().lastFetched());
    settings.setValue(lastFetchedNotificationsKey, NotificationManager::defaultManager().lastFetched());
    // The account's cache keeps them too: they belong to what it holds, and an offline start that
    // recovers asks only for what changed since then.
    LocalStore::defaultStore().setMeta(lastFetchedMetaKey, encodeLastFetched());
    co_return co_await settings.save();
}

QByteArray EntityManager::encodeLastFetched() {
    QJsonObject times;
    // A time that is not known is left out rather than written as an empty text, so
    // restoreLastFetched can tell it from a real one. If only chats were fetched, the object holds
    // just emLastFetchedChats.
    const auto add = [&times](const QString &key, const std::optional<QString> &time) {
        if (time)
            times.insert(key, *time);
    };
    add(lastFetchedChatsKey, ChatManager::defaultManager().lastFetched());
    add(lastFetchedEventsKey, EventManager::defaultManager().lastFetched());
    add(lastFetchedNotificationsKey, NotificationManager::defaultManager().lastFetched());
    return QJsonDocument(times).toJson(QJsonDocument::Compact);
}

void EntityManager::restoreLastFetched(const QByteArray &stored) {
    // Empty or unreadable bytes give an empty object here, so nothing is restored and the managers
    // keep what they have.
    const QJsonObject times = QJsonDocument::fromJson(stored).object();
    // The manager parameter is auto because the three managers are different classes that share
    // only the lastFetched and setLastFetched calls used here.
    const auto restore = [&times](const QString &key, auto &manager) {
        const QJsonValue time = times.value(key);
        // A fetch of this run got through first: its time is the newer one.
        if (time.isString() && !manager.lastFetched())
            manager.setLastFetched(time.toString());
    };
    restore(lastFetchedChatsKey, ChatManager::defaultManager());
    restore(lastFetchedEventsKey, EventManager::defaultManager());
    restore(lastFetchedNotificationsKey, NotificationManager::defaultManager());
}

// Overwrites the managers' times without looking at them, unlike restoreLastFetched. It therefore
// belongs before the first fetch of a run; later it would put an older time over a newer one.
void EntityManager::loadLastFetchedTimestamps() {
    const SettingsManager &settings = SettingsManager::defaultManager();
    ChatManager::defaultManager().setLastFetched(settings.getValue(lastFetchedChatsKey));
    EventManager::defaultManager().setLastFetched(settings.getValue(lastFetchedEventsKey));
    NotificationManager::defaultManager().setLastFetched(settings.getValue(lastFetchedNotificationsKey));
}

// Closing a chat passes no id and leaves the remembered one in the cache. The comparison needs the
// previous value, so _openChatId is assigned last; setting the same open chat again writes
// nothing.
void EntityManager::setOpenChatId(std::optional<qint64> chatId) {
    if (chatId && chatId != _openChatId)
        LocalStore::defaultStore().setMeta(lastOpenChatMetaKey, QByteArray::number(*chatId));
    _openChatId = chatId;
}

// Empties the stores first and notifies afterwards, so that badges are worked out from empty
// stores. Message drafts and the open chat id survive this.
void EntityManager::clearAll() {
    ChatManager::defaultManager().clearAll();
    EventManager::defaultManager().clearAll();
    UserManager::defaultManager().clearAll();
    MessageManager::defaultManager().clearAll();
    NotificationManager::defaultManager().clearAll();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::badgesShouldUpdate);
}

void EntityManager::checkNewItems(const NotificationItems &items) {
    if (!_shouldShowNotifications()) {
        return;
    }
    // Read once before the loop, so all items of one fetch are judged by the same window state.
    const bool inBackground = AppStateManager::defaultManager().isCurrentWindowInBackground();
    const SettingsManager &settings = SettingsManager::defaultManager();
    PlatformNotificationManager &desktop = PlatformNotificationManager::defaultManager();
    for (const std::shared_ptr<IListEntity> &item : items) {
        // The list mixes kinds of entities, so the type of each item decides which setting applies
        // and which showNotification overload is called. Items of another type are passed over.
        if (const auto chat = std::dynamic_pointer_cast<Chat>(item)) {
            // A message in the chat on screen needs no notification unless the window is in the
            // background. With no chat open the comparison is false, so the chat counts as unseen.
            const bool seenInOpenChat = _openChatId == chat->id() && !inBackground;
            // A chat can be new without having a last message; there is nothing to show for it
            // then.
            if (settings.getBoolValue(QStringLiteral("pnChats")) && chat->lastMessage() && !seenInOpenChat) {
                desktop.showNotification(chat->lastMessage(), chat->id());
            }
        } else if (const auto event = std::dynamic_pointer_cast<Event>(item)) {
            if (settings.getBoolValue(QStringLiteral("pnEvents")) && event->isNewToUser()) {
                desktop.showNotification(event);
            }
        } else if (const auto notification = std::dynamic_pointer_cast<Notification>(item)) {
            if (settings.getBoolValue(QStringLiteral("pnNotifications"))) {
                desktop.showNotification(notification);
            }
        }
    }
}

// The working hours apply only if both limits are set and the first is above 0; in other cases
// notifications are shown at any time, weekends included.
bool EntityManager::_shouldShowNotifications() const {
    const SettingsManager &settings = SettingsManager::defaultManager();
    const std::optional<int> from = settings.notificationTimeLimitFrom();
    const std::optional<int> to = settings.notificationTimeLimitTo();
    if (!from || !to || *from <= 0) {
        return true;
    }
    const QDateTime now = Clock::current().now();
    // Qt counts Monday as 1 and Sunday as 7, so this covers Saturday and Sunday.
    if (now.date().dayOfWeek() >= Qt::Saturday) {
        return false;
    }
    const int hour = now.time().hour();
    // The end hour is excluded. With limits 9 and 17, 9:00 and 16:59 pass, while 8:59 and 17:00 do
    // not.
    return hour >= *from && hour < *to;
}

// An attachment without a hash has no link, and openFileUrl then does nothing.
std::optional<QString> EntityManager::getFileUrl(const FileAttachment &attachment) const {
    const std::optional<QString> hash = attachment.fileHash();
    if (!hash) {
        return std::nullopt;
    }
    return redirectUrl(QStringLiteral("file"), *hash);
}

// Not each entity belongs to a message; one without a message id has no detail page, and
// openDetailUrl does nothing for it.
std::optional<QString> EntityManager::getDetailUrl(const IListEntity &entity) const {
    const std::optional<qint64> messageId = entity.messageId();
    if (!messageId) {
        return std::nullopt;
    }
    return redirectUrl(QStringLiteral("message"), QString::number(*messageId));
}

void EntityManager::openFileUrl(const FileAttachment &attachment) const {
    if (const auto link = getFileUrl(attachment)) {
        openExternalUrl(*link);
    }
}

void EntityManager::openDetailUrl(const IListEntity &entity) const {
    if (const auto link = getDetailUrl(entity)) {
        openExternalUrl(*link);
    }
}

// The link is passed on unchanged. The other open methods end here, so this is the place that
// decides how this class opens a link.
void EntityManager::openExternalUrl(const QString &link) const {
    UrlOpener::current().openLink(link);
}
