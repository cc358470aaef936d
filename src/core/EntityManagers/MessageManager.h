#pragma once

#include "Entities/Message.h"
#include "EntityManagers/InsertionOrderedMap.h"
#include "Net/Response.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

// Messages of every opened chat, the replies that serve as reactions, and the drafts.
class MessageManager {
public:
    static MessageManager &defaultManager();

    QCoro::Task<Response> fetchMessages(qint64 chatId, std::optional<qint64> newerThanId = {},
                                        std::optional<QString> newerThanTimestamp = {},
                                        std::optional<qint64> olderThanId = {},
                                        std::optional<QString> olderThanTimestamp = {});
    MessagePtr parseMessage(qint64 chatId, const QJsonObject &json);

    // The cached list itself: newest first.
    QList<MessagePtr> &getAllMessagesOrdered(qint64 chatId);
    // Reply id → reply, in the order the replies arrived; created empty and kept when missing.
    InsertionOrderedMap<MessagePtr> &getReactions(qint64 messageId);
    MessagePtr getMessage(qint64 chatId, std::optional<qint64> messageId) const;

    QString getMessageDraft(qint64 chatId) const;
    void setMessageDraft(qint64 chatId, std::optional<QString> text);

    QCoro::Task<Response> postMessage(qint64 chatId, QString text, std::optional<QStringList> filenames = {},
                                      std::optional<QList<QByteArray>> filesData = {},
                                      std::optional<qint64> quoteId = {},
                                      std::optional<qint64> replyToId = {});
    // Forgets messages and reactions; drafts stay.
    void clearAll();

    // Negative puts a first: newest first, equal times by higher id, messages without a time last.
    static int compareMessages(const Message &a, const Message &b);

private:
    void updateUsersLastOnline(const QJsonObject &usersLastOnline);

    // Chat id → the chat's messages that are neither replies nor deleted.
    QHash<qint64, InsertionOrderedMap<MessagePtr>> _chatMessages;
    // Chat id → the display order, rebuilt after the chat's messages change.
    QHash<qint64, QList<MessagePtr>> _orderedMessages;
    // Replied-to message id → its reactions.
    QHash<qint64, InsertionOrderedMap<MessagePtr>> _reactions;
    QHash<qint64, QString> _drafts;
};
