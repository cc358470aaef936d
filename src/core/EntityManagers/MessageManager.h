#pragma once

#include "Entities/Message.h"
#include "EntityManagers/InsertionOrderedMap.h"
#include "Net/Response.h"
#include "Store/StoreRecords.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

// Messages of every opened chat, the replies that serve as reactions, and the drafts. A draft that
// changes goes to the local store at once, so that it outlives the process.
//
// Besides the bus event, the store says exactly what changed, so that an open conversation can
// update the rows concerned instead of reading the whole chat again.
class MessageManager : public QObject {
    Q_OBJECT

public:
    static MessageManager &defaultManager();

    QCoro::Task<Response> fetchMessages(qint64 chatId, std::optional<qint64> newerThanId = {},
                                        std::optional<QString> newerThanTimestamp = {},
                                        std::optional<qint64> olderThanId = {},
                                        std::optional<QString> olderThanTimestamp = {});
    // The chat's newest messages as the local store kept them, shown at once, then the service's
    // newest page over them.
    QCoro::Task<Response> fetchMessagesAfterCached(qint64 chatId);
    // Only the first half of that: the kept page shown, unless the chat has messages already.
    // True when it showed some.
    QCoro::Task<bool> showCachedMessages(qint64 chatId);
    MessagePtr parseMessage(qint64 chatId, const QJsonObject &json);
    // Stores the message the service returned for a post, so that it shows before the next fetch.
    MessagePtr storeSentMessage(qint64 chatId, const QJsonObject &json);

    // Newest first. A copy (sharing its data until changed), so it stays valid whatever the store
    // does afterwards.
    QList<MessagePtr> getAllMessagesOrdered(qint64 chatId);
    // Reply id → reply, in the order the replies arrived; empty when there are none. A copy too.
    // A message with many replies keeps only the first few of them (maxHeldReactions) and counts
    // the others.
    InsertionOrderedMap<MessagePtr> getReactions(qint64 messageId) const;
    // Each text given as a reply to the message with how often, in the order each was first given
    // (for a message with many replies: most given first, as the service counted them).
    QList<std::pair<QString, qint64>> reactionCounts(qint64 messageId) const;
    static QList<std::pair<QString, qint64>> countReactions(const QList<MessagePtr> &reactions);
    MessagePtr getMessage(qint64 chatId, std::optional<qint64> messageId) const;

    QString getMessageDraft(qint64 chatId) const;
    std::optional<qint64> getDraftQuote(qint64 chatId) const;
    // An empty text without a quote removes the draft.
    void setDraft(qint64 chatId, const QString &text, std::optional<qint64> quoteId);
    // The text alone; the quote goes.
    void setMessageDraft(qint64 chatId, const std::optional<QString> &text);
    // Drafts read back from the local store. A chat whose draft changed in this run keeps that one.
    // Returns the chats whose draft is new.
    QList<qint64> restoreDrafts(const QList<StoredDraft> &drafts);
    // At sign-out: the next user must not see them. Only memory; the store wipes its own files.
    void clearDrafts();

    QCoro::Task<Response> postMessage(qint64 chatId, QString text, std::optional<QStringList> filenames = {},
                                      std::optional<QList<QByteArray>> filesData = {},
                                      std::optional<qint64> quoteId = {},
                                      std::optional<qint64> replyToId = {},
                                      std::optional<QString> idempotencyKey = {});
    // Forgets messages and reactions; drafts stay.
    void clearAll();

    // Negative puts a first: newest first, equal times by higher id, messages without a time last.
    static int compareMessages(const Message &a, const Message &b);

    static constexpr qsizetype maxHeldReactions = 20;

signals:
    // Messages of the chat were stored, replaced or removed, or their reactions changed; the ids
    // are those of the messages (a reaction names the message it belongs to).
    void messagesChanged(qint64 chatId, const QList<qint64> &messageIds);
    // Every message and reaction is gone.
    void cleared();

private:
    // Emits messagesChanged for what parseMessage stored for the chat since the last call.
    void publishChanges(qint64 chatId);

    void updateUsersLastOnline(const QJsonObject &usersLastOnline);
    // Stores what one answer of fetchMessages brought.
    void applyMessages(qint64 chatId, const Response &response, const QJsonArray &list);
    void storeReaction(qint64 repliedTo, const MessagePtr &reaction);

    // The counts of a message's replies once it has more than the store keeps: the service's
    // counts up to its last counted reply, and the replies counted here since (id → text).
    struct ReactionTally {
        QList<std::pair<QString, qint64>> counts;
        qint64 countedUpTo = 0;
        QHash<qint64, QString> countedHere;
        void add(const QString &text, qint64 delta);
    };

    // Chat id → the chat's messages that are neither replies nor deleted.
    QHash<qint64, InsertionOrderedMap<MessagePtr>> _chatMessages;
    // Chat id → the display order, rebuilt after the chat's messages change.
    QHash<qint64, QList<MessagePtr>> _orderedMessages;
    // Replied-to message id → its reactions (at most maxHeldReactions).
    QHash<qint64, InsertionOrderedMap<MessagePtr>> _reactions;
    // Replied-to message id → the counts of its reactions, for messages with more than are held.
    QHash<qint64, ReactionTally> _reactionTallies;
    QHash<qint64, StoredDraft> _drafts;
    // Chats whose draft was set in this run, emptied ones too: a restore leaves them alone.
    QSet<qint64> _draftsSetThisRun;
    // Chat id → ids changed by parseMessage and not announced yet.
    QHash<qint64, QSet<qint64>> _unpublished;
};
