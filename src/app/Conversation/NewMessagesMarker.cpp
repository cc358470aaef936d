/*
 * Places the divider by running one search again whenever the list's row count or paging state
 * changes, until it yields an id. The search reads the message store rather than the list's rows;
 * when the stored messages do not reach far enough back, it asks the list for an older page and
 * waits for the list's signals to call it again.
 */
#include "NewMessagesMarker.h"

#include "EntityManagers/MessageManager.h"
#include "EntityManagers/UserManager.h"
#include "FirstUnread.h"
#include "MessageListModel.h"

NewMessagesMarker::NewMessagesMarker(MessageListModel *messages, QObject *parent)
    : QObject(parent)
    , _messages(messages) {
    connect(messages, &MessageListModel::countChanged, this, &NewMessagesMarker::locate);
    connect(messages, &MessageListModel::loadingOlderChanged, this, &NewMessagesMarker::locate);
    connect(messages, &MessageListModel::allOlderLoadedChanged, this, &NewMessagesMarker::locate);
}

void NewMessagesMarker::start(qint64 unreadCount, qint64 newestId) {
    _unreadCount = unreadCount;
    _newestId = newestId;
    if (_firstUnreadId != 0) {
        _firstUnreadId = 0;
        emit firstUnreadIdChanged();
    }
    locate();
}

void NewMessagesMarker::locate() {
    // An id once found is final until the next start(), so rows arriving later do not move the
    // divider.
    if (_unreadCount <= 0 || _firstUnreadId != 0 || _messages->chatId() == 0) {
        return;
    }
    const QList<MessagePtr> stored =
        MessageManager::defaultManager().getAllMessagesOrdered(_messages->chatId());
    // With a newest id of 0 any stored message passes this check.
    if (stored.isEmpty() || stored.first()->id() < _newestId) {
        return; // the newest page is still on its way
    }
    const FirstUnread::Found found =
        FirstUnread::find(stored, UserManager::defaultManager().ownUserId(), _unreadCount);
    std::optional<qint64> start = found.messageId;
    // While a page is being fetched `start` stays empty and the search ends below;
    // loadingOlderChanged brings it back.
    if (!start && !_messages->loadingOlder()) {
        if (!_messages->allOlderLoaded()) {
            _messages->loadOlder(); // the start lies further back
            return;
        }
        start = found.oldestFromOthers; // nothing further back: the oldest there is
    }
    if (!start) {
        return;
    }
    _firstUnreadId = *start;
    emit firstUnreadIdChanged();
}
