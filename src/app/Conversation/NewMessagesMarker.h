#pragma once

#include <QObject>
#include <QQmlEngine>

class MessageListModel;

// The "New messages" divider of an open conversation: above the first message that was unread when
// the chat opened. It stays there while the chat is open, although reading clears the chat's count
// at once. When the unread messages reach back beyond the stored ones, older pages are fetched
// until the first of them is in the list (or nothing older is left, and the oldest message from
// someone else takes the divider).
class NewMessagesMarker : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("belongs to a ChatController")
    // A QML number; 0 while there is no divider.
    Q_PROPERTY(double firstUnreadId READ firstUnreadIdNumber NOTIFY firstUnreadIdChanged)

public:
    explicit NewMessagesMarker(MessageListModel *messages, QObject *parent = nullptr);

    // The chat opened with this many unread messages, the newest of them `newestId` (0 when unknown):
    // the divider waits until that one is in the list, so that a stale stored page cannot place it.
    void start(qint64 unreadCount, qint64 newestId);
    qint64 firstUnreadId() const { return _firstUnreadId; }
    double firstUnreadIdNumber() const { return double(_firstUnreadId); }

signals:
    void firstUnreadIdChanged();

private:
    void locate();

    MessageListModel *_messages;
    qint64 _unreadCount = 0;
    qint64 _newestId = 0;
    qint64 _firstUnreadId = 0;
};
