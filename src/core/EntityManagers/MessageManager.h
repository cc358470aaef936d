#pragma once

#include "Entities/Message.h"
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
    // Reply id → reply; created empty and kept when missing.
    QHash<qint64, MessagePtr> &getReactions(qint64 messageId);
    MessagePtr getMessage(qint64 chatId, std::optional<qint64> messageId) const;

    QString getMessageDraft(qint64 chatId) const;
    void setMessageDraft(qint64 chatId, std::optional<QString> text);

    QCoro::Task<Response> postMessage(qint64 chatId, QString text, std::optional<QStringList> filenames = {},
                                      std::optional<QList<QByteArray>> filesData = {},
                                      std::optional<qint64> quoteId = {},
                                      std::optional<qint64> replyToId = {});
    void clearAll();
};
