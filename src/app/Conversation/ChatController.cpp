/*
 * Keeps one conversation's id and record and hands them to the message rows, the pending rows and
 * the composer. The id and record can be set until open() runs, which registers for updates, shows
 * the draft and starts a fetch. From then on notifier callbacks drive it: chat updates fetch newer
 * messages, message updates mark the chat as read. The getters look the chat up again through
 * chat(), so emitting chatChanged is enough to refresh the bound properties. With id 0 nothing is
 * fetched or marked until adoptCreatedChat() supplies an id.
 */
#include "ChatController.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/MessageManager.h"
#include "EventBus/NotifierManager.h"
#include "Localization/DateFormatter.h"
#include "Logging/LogCategories.h"
#include "Notifications/AppStateManager.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Session/LoginManager.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>

namespace {
// The time that goes with a message id in a fetch; a message without a sent time counts as "0".
QString timestampText(const MessagePtr &message) {
    return message->sentTimestamp() ? QString::number(*message->sentTimestamp()) : QStringLiteral("0");
}

// The chat list shows drafts; it is told once the screen that changed one is gone.
void announceDraftChanged(qint64 chatId) {
    // Publishing waits for the next turn of the event loop. The timer belongs to the application
    // and captures nothing, because the controller that calls this is being destroyed.
    ChatManager::defaultManager().markChanged(chatId);
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [] { ChatManager::defaultManager().publishChanges(); });
}
} // namespace

ChatController::ChatController(QObject *parent)
    : QObject(parent)
    , _messages(new MessageListModel(this))
    , _pending(new PendingMessagesModel(this))
    , _composer(new ComposerController(this))
    , _newMessages(new NewMessagesMarker(_messages, this))
    , _onChatsUpdated(makeNotifierCallback([this] { onChatsUpdated(); }))
    , _onMessagesUpdated(makeNotifierCallback([this] { onMessagesUpdated(); })) {
    // A chat with id 0 gets its real id through this signal, after open() has already run.
    connect(_composer, &ComposerController::chatCreated, this, &ChatController::adoptCreatedChat);
}

ChatController::~ChatController() {
    // A controller that never opened has registered no listeners and shown no draft, so there is
    // nothing to undo.
    if (!_opened) {
        return;
    }
    MessageManager &store = MessageManager::defaultManager();
    if (_chatId != 0) {
        // The composer kept the draft as it was typed; the list row still shows the one from the
        // opening.
        _composer->saveDraft();
        // Compared after saveDraft(), so that the stored draft includes the last typing. An
        // unchanged draft leaves the chat list alone.
        if (store.getMessageDraft(_chatId) != _draftAtOpen) {
            announceDraftChanged(_chatId);
        }
    }
    EntityManager &coordinator = EntityManager::defaultManager();
    // Another conversation may have opened meanwhile; it stays the open one.
    if (coordinator.openChatId() == _chatId) {
        coordinator.setOpenChatId(std::nullopt);
    }
    unregister();
}

// Ignored once opened, because the models, the draft and the fetch are already tied to the old id.
void ChatController::setChatId(qint64 chatId) {
    if (_opened || chatId == _chatId) {
        return;
    }
    _chatId = chatId;
    _composer->setChat(_chatId, _record);
    emit chatChanged();
}

// Unlike chat(), this can hold a null pointer when neither the store nor the caller has supplied a
// record.
QVariant ChatController::chatRecord() const {
    const ChatPtr stored = _chatId != 0 ? ChatManager::defaultManager().getById(_chatId) : nullptr;
    return QVariant::fromValue(stored ? stored : _record);
}

void ChatController::setChatRecord(const QVariant &chat) {
    if (_opened) {
        return;
    }
    _record = chat.value<ChatPtr>();
    _composer->setChat(_chatId, _record);
    emit chatChanged();
}

// QML calls this after the initial property values are set, so chatId and chat may be written in
// either order.
void ChatController::componentComplete() {
    open();
}

void ChatController::open() {
    _opened = true;
    EntityManager::defaultManager().setOpenChatId(_chatId);
    // Registered before the fetches below start, so that updates they cause find the listeners in
    // place.
    registerForUpdates();
    _messages->setChatId(_chatId);
    _pending->setChatId(_chatId);
    // A chat without an id has no stored draft or messages to load; the listeners stay registered
    // for when it gets one.
    if (_chatId == 0) {
        return;
    }
    MessageManager &store = MessageManager::defaultManager();
    _draftAtOpen = store.getMessageDraft(_chatId);
    _composer->showDraft(_draftAtOpen, store.getDraftQuote(_chatId));
    const ChatPtr shown = chat();
    // Both counts matter to the marker: 3 unread and 1 silent message make 4. They are read here,
    // before onMessagesUpdated() asks for the chat to be marked as read.
    _newMessages->start(shown->unreadNotificationsCount() + shown->silentNotificationsCount(),
                        shown->lastMessage() ? shown->lastMessage()->id() : 0);
    // The list runs from newest to oldest: last() is the oldest message and first() the newest,
    // which the other fetches rely on.
    const QList<MessagePtr> stored = store.getAllMessagesOrdered(_chatId);
    if (stored.isEmpty()) {
        startDetached(store.fetchMessagesAfterCached(_chatId), QStringLiteral("fetching messages"));
    } else {
        // Everything from the oldest stored message on, so that changes to any of them arrive.
        const MessagePtr &oldest = stored.last();
        startDetached(store.fetchMessages(_chatId, oldest->id(), timestampText(oldest)),
                      QStringLiteral("fetching messages"));
    }
}

void ChatController::registerForUpdates() {
    // Removing first keeps a repeated call from adding the same listeners twice.
    unregister();
    NotifierManager &notifier = NotifierManager::defaultManager();
    notifier.addListener(NotifierEvent::chatsUpdated, _onChatsUpdated);
    notifier.addListener(NotifierEvent::chatMessagesUpdated, _onMessagesUpdated);
    // Messages that came while the window was in the background are marked as read when the
    // application returns to the front.
    notifier.addListener(NotifierEvent::appBecameActive, _onMessagesUpdated);
}

void ChatController::unregister() {
    // Removal has to name the same events and callback members as registerForUpdates(); a listener
    // added there needs its counterpart here, or its callback would outlast the controller it
    // captures.
    NotifierManager &notifier = NotifierManager::defaultManager();
    notifier.removeListener(NotifierEvent::chatsUpdated, _onChatsUpdated);
    notifier.removeListener(NotifierEvent::chatMessagesUpdated, _onMessagesUpdated);
    notifier.removeListener(NotifierEvent::appBecameActive, _onMessagesUpdated);
}

// The chat moved on: fetch what is newer than the newest message shown, unless that is known already.
void ChatController::onChatsUpdated() {
    if (_chatId == 0) {
        return;
    }
    try {
        const ChatPtr current = chat();
        const MessagePtr &last = current->lastMessage();
        MessageManager &store = MessageManager::defaultManager();
        const QList<MessagePtr> stored = store.getAllMessagesOrdered(_chatId);
        // An empty store has no message to start from, so the fetch names no id or time. A chat
        // without a last message needs no fetch.
        if (last && stored.isEmpty()) {
            startDetached(store.fetchMessages(_chatId), QStringLiteral("fetching messages"));
        } else if (last) {
            const MessagePtr &newest = stored.first();
            const qint64 chatTime = current->lastMessageTimestamp().value_or(0);
            // Either sign is enough. With 40 as the newest stored id and 42 as the chat's last,
            // the ids differ and a fetch starts. With equal ids, a chat time later than the one
            // noted still starts one, as does the first update, when none is noted yet.
            if (newest->id() < last->id() || _lastSeenChatTimestamp.value_or(0) < chatTime) {
                startDetached(store.fetchMessages(_chatId, newest->id(), timestampText(newest)),
                              QStringLiteral("fetching newer messages"));
                // Noted when the fetch starts, not when it ends, so another update with the same
                // time starts a new fetch only while the stored ids lag behind.
                _lastSeenChatTimestamp = current->lastMessageTimestamp();
            }
        }
    } catch (const std::exception &error) {
        // An exception ends here with a log entry, and the bound properties are still refreshed
        // below.
        qCWarning(lcUi).noquote() << error.what();
    }
    emit chatChanged();
}

// New messages are read while the window is in front.
void ChatController::onMessagesUpdated() {
    if (_chatId == 0) {
        return;
    }
    if (_composer->hasQuote()) {
        emit _composer->quoteChanged(); // a draft's quoted message may have arrived only now
    }
    emit chatChanged();
    if (!AppStateManager::defaultManager().isCurrentWindowInBackground()) {
        startDetached(ChatManager::defaultManager().marksAsRead(_chatId), QStringLiteral("marking as read"));
        startDetached(PlatformNotificationManager::defaultManager().removeNotification(_chatId),
                      QStringLiteral("removing the chat's notification"));
    }
    // Runs in the background as well, where nothing is marked as read.
    AppStateManager::defaultManager().updateBadges();
}

void ChatController::adoptCreatedChat(const ChatPtr &created) {
    // Set directly because setChatId() ignores changes after opening. The id and record come
    // first, since the calls and the signal below pass them on or lead to reading them. The
    // listeners from open() start to act now that the id is no longer 0.
    _chatId = created->id();
    _record = created;
    _composer->setChat(_chatId, _record);
    EntityManager::defaultManager().setOpenChatId(_chatId);
    _messages->setChatId(_chatId);
    _pending->setChatId(_chatId);
    emit chatChanged();
}

ChatPtr ChatController::chat() const {
    if (_chatId != 0) {
        if (ChatPtr stored = ChatManager::defaultManager().getById(_chatId)) {
            return stored;
        }
    }
    // Never null: the getters use the result without a check, so the empty chat has to stay as the
    // last resort.
    return _record ? _record : std::make_shared<Chat>();
}

QString ChatController::name() const {
    return chat()->name();
}

QString ChatController::subText() const {
    const ChatPtr current = chat();
    if (current->isGroup()) {
        const qsizetype members = current->memberIds().size();
        return members == 1 ? tr("1 member") : tr("%1 members").arg(members);
    }
    // In a chat of two the line describes the other person; it stays empty when that user is not
    // known or has no date to show.
    const UserPtr other = current->getOtherUser();
    if (!other) {
        return {};
    }
    if (other->accountDeleted()) {
        return tr("deleted user");
    }
    const std::optional<QString> lastOnline = DateFormatter::formatDate(other->lastOnline());
    return lastOnline ? tr("last online:") + QLatin1Char(' ') + *lastOnline : QString();
}

QString ChatController::thumbnailUrl() const {
    return chat()->thumbnailUrl().value_or(QString());
}

bool ChatController::isGroup() const {
    return chat()->isGroup();
}

bool ChatController::hasMenu() const {
    return isGroup() && _chatId != 0;
}

bool ChatController::notificationsEnabled() const {
    return chat()->notificationsEnabled();
}

bool ChatController::composerHidden() const {
    const ChatPtr current = chat();
    if (current->isGroup()) {
        return false;
    }
    const UserPtr other = current->getOtherUser();
    // An unknown other user leaves the composer visible; only a known, deleted one hides it.
    return other && other->accountDeleted();
}

void ChatController::toggleMute() {
    if (_chatId != 0) {
        // Passes the state as it is now, not the one wanted.
        startDetached(ChatManager::defaultManager().toggleMuteStatus(_chatId, notificationsEnabled()),
                      QStringLiteral("changing the chat's notifications"));
    }
}

void ChatController::leaveGroup() {
    startDetached(changeMembership(false), QStringLiteral("leaving the group"));
}

void ChatController::deleteGroup() {
    startDetached(changeMembership(true), QStringLiteral("deleting the group"));
}

QCoro::Task<> ChatController::changeMembership(bool deleting) {
    // The controller can be destroyed while the answer is awaited. After co_await, members may be
    // touched only if this pointer is still set.
    const QPointer<ChatController> self(this);
    ChatManager &chats = ChatManager::defaultManager();
    QCoro::Task<Response> changing = deleting ? chats.deleteGroup(_chatId) : chats.leaveGroup(_chatId);
    const Response response = co_await std::move(changing);
    if (self) {
        emit self->groupActionFinished(response.success());
    }
}

void ChatController::copyMessage(double messageId) const {
    // When the message is not found, the clipboard keeps its content.
    const MessagePtr message = MessageManager::defaultManager().getMessage(_chatId, qint64(messageId));
    if (message) {
        QGuiApplication::clipboard()->setText(message->mainText());
    }
}

void ChatController::sendReaction(const QString &emoji, double messageId) {
    startDetached(react(emoji, qint64(messageId)), QStringLiteral("sending a reaction"));
}

// A reaction is a message of its own that replies to the message; the answer is not looked at, the
// fetch that follows brings the counts.
QCoro::Task<> ChatController::react(QString emoji, qint64 messageId) {
    // The emoji is taken by value because the coroutine can outlive the string its caller passed
    // by reference.
    if (_chatId == 0) {
        co_return;
    }
    const QPointer<ChatController> self(this);
    // A copy, so that posting and the later fetch use the same chat even if the controller changes
    // or goes meanwhile. The lambda captures values only, for the same reason.
    const qint64 chatId = _chatId;
    MessageManager &store = MessageManager::defaultManager();
    QCoro::Task<Response> posting = LoginManager::defaultManager().loginIfFailed([chatId, emoji, messageId] {
        return MessageManager::defaultManager().postMessage(chatId, emoji, std::nullopt, std::nullopt,
                                                            std::nullopt, messageId);
    });
    co_await std::move(posting);
    // Without the controller no fetch is started; the reaction has been posted by then or has
    // failed.
    if (!self) {
        co_return;
    }
    const QList<MessagePtr> shown = store.getAllMessagesOrdered(chatId);
    if (!shown.isEmpty()) {
        const MessagePtr &newest = shown.first();
        startDetached(store.fetchMessages(chatId, newest->id(), timestampText(newest)),
                      QStringLiteral("fetching newer messages"));
    }
}
