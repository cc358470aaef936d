#include "Session/AccountStore.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/FetchedCache.h"
#include "EntityManagers/MessageManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/OutboxManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Logging/LogCategories.h"
#include "Net/Request.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Notifications/ShownReminders.h"
#include "Settings/SettingsManager.h"
#include "Store/AccountFiles.h"
#include "Store/LocalStore.h"

#include <QCoro/QCoroTimer>
#include <QJsonDocument>

#include <algorithm>
#include <chrono>

namespace {
// The account of the last sign-in, so that the next start can open its store before the service
// has answered.
const QString lastAccountHostKey = QStringLiteral("storeAccountHost");
const QString lastAccountUserIdKey = QStringLiteral("storeAccountUserId");
const QString lastAccountUsernameKey = QStringLiteral("storeAccountUsername");
const QString ownUserMetaKey = QStringLiteral("ownUser");

// The reminders shown in an earlier run of this account are not shown again.
QCoro::Task<> restoreShownReminders() {
    QCoro::Task<std::optional<QByteArray>> reading = LocalStore::defaultStore().meta(ShownReminders::metaKey);
    const std::optional<QByteArray> shown = co_await std::move(reading);
    if (shown)
        PlatformNotificationManager::defaultManager().restoreRemindedEvents(ShownReminders::decode(*shown));
}

std::optional<QJsonObject> jsonObject(const QByteArray &json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    return document.object();
}

void rememberAccount(const QString &host, qint64 userId) {
    SettingsManager &settings = SettingsManager::defaultManager();
    const std::optional<QString> username = settings.getValue(SettingsManager::usernameKey);
    if (!username)
        return;
    const QString id = QString::number(userId);
    if (settings.getValue(lastAccountHostKey) == host && settings.getValue(lastAccountUserIdKey) == id &&
        settings.getValue(lastAccountUsernameKey) == username)
        return;
    settings.setValue(lastAccountHostKey, host);
    settings.setValue(lastAccountUserIdKey, id);
    settings.setValue(lastAccountUsernameKey, username);
    startDetached(settings.save(), QStringLiteral("remembering the account of the local store"));
}

// The chats parsed before the first frame: more than the tallest window shows. The rest follow on
// later turns of the event loop, a batch at a time, so the window draws its first rows without
// waiting for thousands of chats and stays responsive meanwhile.
constexpr qsizetype chatsOfTheFirstFrame = 100;
constexpr qsizetype chatsPerLaterTurn = 200;

void parseCachedChats(const QList<CachedRecord> &records, qsizetype from, qsizetype to) {
    const FetchedCache::Replay replay;
    ChatManager &chats = ChatManager::defaultManager();
    for (qsizetype index = from; index < to; ++index) {
        const CachedRecord &record = records.at(index);
        // Whatever arrived meanwhile is at least as new as what the last run kept.
        if (chats.getById(record.id))
            continue;
        if (const std::optional<QJsonObject> json = jsonObject(record.json))
            chats.parseChat(*json);
    }
}

// What the store kept goes to the stores in memory as if the service had just sent it, without
// being written back. First what the first frame shows: the top of the chat list (the chats come
// newest first), its drafts and pending messages and the own user.
void showCachedChatList(const StartSnapshot &snapshot, const std::optional<QByteArray> &ownUser) {
    const FetchedCache::Replay replay;
    if (ownUser) {
        if (const std::optional<QJsonObject> json = jsonObject(*ownUser))
            UserManager::defaultManager().parseUser(*json, true);
    }
    ChatManager &chats = ChatManager::defaultManager();
    parseCachedChats(snapshot.chats, 0, std::min(chatsOfTheFirstFrame, snapshot.chats.size()));
    chats.updateUnreadChats();
    for (const qint64 chatId : MessageManager::defaultManager().restoreDrafts(snapshot.drafts))
        chats.markChanged(chatId);
    chats.publishChanges();
    // Shown as pending at once; they go out once the session is back.
    OutboxManager::defaultManager().restore(snapshot.outbox);
    NotifierManager &notifier = NotifierManager::defaultManager();
    notifier.notifyListeners(NotifierEvent::badgesShouldUpdate);
    notifier.notifyListeners(NotifierEvent::loginUpdated);
}

// The notifications and events, whose tabs are not the one shown first.
void showCachedFeedAndCalendar(const QList<CachedRecord> &notifications, const QList<CachedRecord> &events) {
    const FetchedCache::Replay replay;
    NotificationManager &feed = NotificationManager::defaultManager();
    for (const CachedRecord &record : notifications) {
        if (const std::optional<QJsonObject> json = jsonObject(record.json))
            feed.parseNotification(*json, {});
    }
    EventManager &calendar = EventManager::defaultManager();
    for (const CachedRecord &record : events) {
        if (const std::optional<QJsonObject> json = jsonObject(record.json))
            calendar.parseEvent(*json, {});
    }
    calendar.updateUnreadEvents();
    NotifierManager &notifier = NotifierManager::defaultManager();
    notifier.notifyListeners(NotifierEvent::notificationsUpdated);
    notifier.notifyListeners(NotifierEvent::eventsUpdated);
    notifier.notifyListeners(NotifierEvent::badgesShouldUpdate);
}

// The next turn of the event loop; false when the account's store closed meanwhile.
QCoro::Task<bool> nextTurnOfAccount(QString accountDirectory) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return !accountDirectory.isEmpty() &&
        LocalStore::defaultStore().accountDirectory() == accountDirectory;
}

// After the first frame, a turn of the event loop at a time: the feed and the calendar, then the
// rest of the chats. False when the account's store closed meanwhile (a sign-out): nothing more of
// it may show.
QCoro::Task<bool> showRestOfCache(StartSnapshot snapshot, QList<CachedRecord> notifications,
                                  QList<CachedRecord> events, QString accountDirectory) {
    if (!co_await nextTurnOfAccount(accountDirectory))
        co_return false;
    showCachedFeedAndCalendar(notifications, events);
    ChatManager &chats = ChatManager::defaultManager();
    const QList<CachedRecord> &records = snapshot.chats;
    for (qsizetype from = chatsOfTheFirstFrame; from < records.size(); from += chatsPerLaterTurn) {
        if (!co_await nextTurnOfAccount(accountDirectory))
            co_return false;
        parseCachedChats(records, from, std::min(from + chatsPerLaterTurn, records.size()));
        chats.updateUnreadChats();
        chats.publishChanges();
    }
    co_return true;
}
} // namespace

QCoro::Task<> AccountStore::openForOwnUser() {
    const qint64 userId = UserManager::defaultManager().ownUserId();
    if (userId <= 0)
        co_return;
    LocalStore &store = LocalStore::defaultStore();
    if (store.root().isEmpty())
        co_return; // a program without a store of its own
    const QString host = Request::configuration().serviceAddress;
    const QString directory = store.root() + QLatin1Char('/') + AccountFiles::directoryName(host, userId);
    if (store.accountDirectory() == directory) {
        OutboxManager::defaultManager().resume(); // what the last run left goes out now
        co_return;
    }
    if (store.isOpen()) {
        // Another user signed in without signing out first: nothing of the first may show.
        MessageManager::defaultManager().clearDrafts();
        OutboxManager::defaultManager().clear();
        const UserPtr signedIn = UserManager::defaultManager().ownUser();
        const QJsonObject signedInJson = UserManager::defaultManager().ownUserJson();
        EntityManager::defaultManager().clearAll();
        PlatformNotificationManager::defaultManager().forgetRemindedEvents();
        if (signedIn)
            UserManager::defaultManager().parseUser(signedInJson, true);
    }
    QCoro::Task<StartSnapshot> opening = store.openAccount(host, userId);
    const StartSnapshot snapshot = co_await std::move(opening);
    if (!snapshot.opened)
        co_return;
    rememberAccount(host, userId);
    co_await restoreShownReminders();
    store.setMeta(ownUserMetaKey,
                  QJsonDocument(UserManager::defaultManager().ownUserJson()).toJson(QJsonDocument::Compact));
    OutboxManager::defaultManager().restore(snapshot.outbox);
    OutboxManager::defaultManager().resume();
    const QList<qint64> restored = MessageManager::defaultManager().restoreDrafts(snapshot.drafts);
    if (restored.isEmpty())
        co_return;
    ChatManager &chats = ChatManager::defaultManager();
    for (const qint64 chatId : restored)
        chats.markChanged(chatId);
    chats.publishChanges();
}

QCoro::Task<bool> AccountStore::openLastAccount() {
    LocalStore &store = LocalStore::defaultStore();
    const SettingsManager &settings = SettingsManager::defaultManager();
    const QString host = Request::configuration().serviceAddress;
    const std::optional<QString> username = settings.getValue(SettingsManager::usernameKey);
    bool known = false;
    const qint64 userId = settings.getValue(lastAccountUserIdKey).value_or(QString()).toLongLong(&known);
    if (store.root().isEmpty() || store.isOpen() || !username || !known || userId <= 0 ||
        settings.getValue(lastAccountHostKey) != host ||
        settings.getValue(lastAccountUsernameKey) != username)
        co_return false;
    // Every read is queued at once: the storage thread answers them in order, one after the
    // other, while the window is built, instead of one per turn of the busy event loop. Reads of a
    // store that could not be opened answer empty.
    QCoro::Task<StartSnapshot> opening = store.openAccount(host, userId);
    QCoro::Task<QList<CachedRecord>> readingNotifications = store.records(CachedKind::notification);
    QCoro::Task<QList<CachedRecord>> readingEvents = store.records(CachedKind::event);
    QCoro::Task<std::optional<QByteArray>> readingOwnUser = store.meta(ownUserMetaKey);
    QCoro::Task<std::optional<QByteArray>> readingLastOpen = store.meta(EntityManager::lastOpenChatMetaKey);
    QCoro::Task<std::optional<QByteArray>> readingLastFetched = store.meta(EntityManager::lastFetchedMetaKey);
    QCoro::Task<std::optional<QByteArray>> readingShownReminders = store.meta(ShownReminders::metaKey);
    const StartSnapshot snapshot = co_await std::move(opening);
    const QList<CachedRecord> notifications = co_await std::move(readingNotifications);
    const QList<CachedRecord> events = co_await std::move(readingEvents);
    const std::optional<QByteArray> ownUser = co_await std::move(readingOwnUser);
    const std::optional<QByteArray> lastOpenChat = co_await std::move(readingLastOpen);
    const std::optional<QByteArray> lastFetched = co_await std::move(readingLastFetched);
    const std::optional<QByteArray> shownReminders = co_await std::move(readingShownReminders);
    if (!snapshot.opened)
        co_return false;
    if (shownReminders)
        PlatformNotificationManager::defaultManager().restoreRemindedEvents(
            ShownReminders::decode(*shownReminders));
    // A sign-in that finished meanwhile brought the service's own word.
    if (UserManager::defaultManager().ownUser() && UserManager::defaultManager().ownUserId() != userId)
        co_return false;
    const QString accountDirectory = store.accountDirectory();
    showCachedChatList(snapshot, ownUser);
    QCoro::Task<bool> showingRest = showRestOfCache(snapshot, notifications, events, accountDirectory);
    if (!co_await std::move(showingRest))
        co_return false;
    // Once the service answers again, only what changed since the last run's fetch is news.
    if (lastFetched)
        EntityManager::restoreLastFetched(*lastFetched);
    // The chat the user had open last is the likeliest to be opened first: its page is ready.
    bool isChatId = false;
    const qint64 lastOpenChatId = lastOpenChat ? lastOpenChat->toLongLong(&isChatId) : 0;
    if (isChatId && ChatManager::defaultManager().getById(lastOpenChatId)) {
        QCoro::Task<bool> showing = MessageManager::defaultManager().showCachedMessages(lastOpenChatId);
        co_await std::move(showing);
    }
    co_return true;
}

QCoro::Task<> AccountStore::wipe() {
    MessageManager::defaultManager().clearDrafts();
    PlatformNotificationManager::defaultManager().forgetRemindedEvents();
    OutboxManager::defaultManager().clear();
    QCoro::Task<bool> wiping = LocalStore::defaultStore().wipeAccount();
    co_await std::move(wiping);
}
