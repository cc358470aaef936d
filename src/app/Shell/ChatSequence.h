#pragma once

#include <QObject>
#include <QQmlEngine>

// The chats in the order of the chat list, for moving to the previous or next one from the
// keyboard, optionally only among chats with unread messages.
class ChatSequence : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The chat `step` (-1 or 1) rows from `chatId` in the list, skipping chats without unread
    // messages when `unreadOnly`; from no chat (0 or one not listed) the first such chat of the list.
    // 0 when there is none in that direction: the list does not wrap around.
    Q_INVOKABLE static double neighbour(double chatId, int step, bool unreadOnly);
};
