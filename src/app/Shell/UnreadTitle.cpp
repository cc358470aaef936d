/*
 * Keeps two numbers taken from the chats: the unread chats for the title, and the unread messages
 * of unmuted chats for the alert. Each badgesShouldUpdate event runs update(), which compares both
 * with the last ones. The constructor fills them first, so messages already unread at the start
 * raise no alert.
 */
#include "UnreadTitle.h"

#include "EntityManagers/ChatManager.h"
#include "EventBus/NotifierManager.h"

UnreadTitle::UnreadTitle(QObject *parent)
    : QObject(parent)
    , _count(ChatManager::defaultManager().unreadChatsCount())
    , _messages(unreadMessages())
    , _onBadges(makeNotifierCallback([this] { update(); })) {
    NotifierManager::defaultManager().addListener(NotifierEvent::badgesShouldUpdate, _onBadges);
}

UnreadTitle::~UnreadTitle() {
    NotifierManager::defaultManager().removeListener(NotifierEvent::badgesShouldUpdate, _onBadges);
}

void UnreadTitle::setWindow(QWindow *window) {
    if (window == _window)
        return;
    _window = window;
    emit windowChanged();
}

QString UnreadTitle::prefix() const {
    return _count > 0 ? QStringLiteral("(%1) ").arg(_count) : QString();
}

qint64 UnreadTitle::unreadMessages() {
    qint64 total = 0;
    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
        if (chat->notificationsEnabled())
            total += chat->unreadNotificationsCount();
    }
    return total;
}

void UnreadTitle::update() {
    const int count = ChatManager::defaultManager().unreadChatsCount();
    if (count != _count) {
        _count = count;
        emit countChanged();
    }
    // More unread messages than before means one arrived; fewer, that some were read.
    const qint64 messages = unreadMessages();
    const bool arrived = messages > _messages;
    // Kept even when no alert follows, so messages that came while the window was active do not
    // raise one later. Going from 5 to 7 is an arrival, from 7 to 4 is not.
    _messages = messages;
    if (arrived && _window && !_window->isActive()) {
        // A duration of 0 lets the alert last until the window becomes active.
        _window->alert(0);
        emit attentionRequested();
    }
}
