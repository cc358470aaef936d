/*
 * Keeps the messages, replies and drafts of the chats, filled from the service, the local cache
 * and the user's own sending. Each message passes through parseMessage, which files it under its
 * chat or, if it is a reply, as a reaction to its parent, and notes the touched ids in
 * _unpublished. Callers then drop the chat's sorted list and call publishChanges, in that order,
 * so that listeners read fresh data. Reactions are held as messages up to a limit and counted in a
 * tally beyond it.
 */
#include "EntityManagers/MessageManager.h"

#include "Entities/EntityTime.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/FetchedCache.h"
#include "EntityManagers/IncrementContinuation.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Logging/LogCategories.h"
#include "Net/ApiSession.h"
#include "Net/Request.h"
#include "Store/LocalStore.h"
#include "Json/JsonParseError.h"
#include "Json/JsonReader.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {
// As many cached messages as fill a window at once.
constexpr int cachedPageSize = 50;

QString messagesPath(qint64 chatId) {
    return QStringLiteral("/conversations/%1/messages").arg(chatId);
}

// Keeps "no id" apart from the id 0, which would become the text "0".
std::optional<QString> decimalText(std::optional<qint64> number) {
    if (!number) {
        return std::nullopt;
    }
    return QString::number(*number);
}

} // namespace

MessageManager &MessageManager::defaultManager() {
    static MessageManager _defaultManager;
    return _defaultManager;
}

// With newerThanTimestamp this reads the increment since then, in as many requests as it takes,
// and ignores the two older arguments. Without it, a single page of up to 20 messages is read: the
// one before olderThanTimestamp if given, else the first. The response returned is that of the
// last request.
QCoro::Task<Response> MessageManager::fetchMessages(qint64 chatId, std::optional<qint64> newerThanId,
                                                    std::optional<QString> newerThanTimestamp,
                                                    std::optional<qint64> olderThanId,
                                                    std::optional<QString> olderThanTimestamp) {
    // An increment the service capped says where it stopped; the same read goes on from there
    // until an answer is complete, so nothing between is skipped.
    std::optional<IncrementContinuation> continuation;
    Response response;
    for (int read = 0; read < IncrementContinuation::maxReads; ++read) {
        // The request is built anew for each read, so a continuation replaces the previous one
        // instead of adding to it.
        Request request(messagesPath(chatId), RequestMethod::get, ApiSession::currentSid());
        request.setParam(QStringLiteral("orderByMessageDate"), QStringLiteral("1"));
        request.setParam(QStringLiteral("includeUsersLastOnline"), QStringLiteral("1"));
        if (newerThanTimestamp) {
            // Everything after the newest message shown, with the reactions and deletions since.
            request.setParam(QStringLiteral("newerThanTimestamp"), newerThanTimestamp);
            request.setParam(QStringLiteral("newerThanID"), decimalText(newerThanId));
            request.setParam(QStringLiteral("includeReplies"), QStringLiteral("1"));
            request.setParam(QStringLiteral("includeDeleted"), QStringLiteral("1"));
            if (continuation) {
                continuation->addTo(request);
            }
        } else {
            if (olderThanTimestamp) {
                request.setParam(QStringLiteral("olderThanTimestamp"), olderThanTimestamp);
                request.setParam(QStringLiteral("olderThanID"), decimalText(olderThanId));
            }
            request.setParam(QStringLiteral("limit"), QStringLiteral("20"));
        }

        response = co_await request.send();
        const std::optional<QJsonValue> messages = response.getElement(QStringLiteral("messages"));
        // A failure in a later read ends the fetch with the failed response, but the messages of
        // the earlier reads have been applied already and stay.
        if (!response.success() || !messages) {
            co_return response;
        }
        applyMessages(chatId, response, messages->toArray());
        // A page is complete in itself; only increments are continued.
        if (!newerThanTimestamp) {
            break;
        }
        const std::optional<IncrementContinuation> next = IncrementContinuation::of(response);
        if (!next) {
            break;
        }
        // The position must move strictly forward, or the loop would ask for the same records
        // again. After timestamp 100 and id 7, timestamp 100 and id 9 goes on, while a second 100
        // and 7 stops.
        if (continuation && !(*continuation < *next)) {
            qCWarning(lcStore).noquote()
                << "stopped reading messages of chat" << chatId << ": the continuation does not advance";
            break;
        }
        continuation = next;
    }
    co_return response;
}

// Takes over one answer: messages first, then the users' online times, and the notifications last,
// when the stores are up to date.
void MessageManager::applyMessages(qint64 chatId, const Response &response, const QJsonArray &list) {
    // Compared against the chat's last message as it was before this answer, so every newer
    // message of the answer is applied in answer order.
    const ChatPtr chat = ChatManager::defaultManager().getById(chatId);
    const qint64 knownLastId = chat && chat->lastMessage() ? chat->lastMessage()->id() : 0;
    for (qsizetype index = 0; index < list.size(); ++index) {
        if (!list.at(index).isObject()) {
            qCWarning(lcStore).noquote()
                << "skipped message" << index << "of chat" << chatId << ": not an object";
            continue;
        }
        const MessagePtr message = parseMessage(chatId, list.at(index).toObject());
        // Replies never become the chat's last message, and unreadable entries, for which
        // parseMessage gives null, are skipped. With no last message known the limit is 0, so any
        // positive id counts as newer.
        if (chat && message && message->id() > knownLastId && !message->isReply()) {
            chat->updateLastMessage(message);
            ChatManager::defaultManager().markChanged(chatId);
        }
    }
    if (const std::optional<QJsonValue> lastOnline = response.getElement(QStringLiteral("usersLastOnline"))) {
        if (lastOnline->isObject()) {
            updateUsersLastOnline(lastOnline->toObject());
        } else if (!lastOnline->isNull()) {
            qCWarning(lcStore).noquote()
                << "ignored usersLastOnline: not an object but" << JsonReader::typeName(*lastOnline);
        }
    }
    // The sorted list is stale now. It must go before publishChanges, since a listener may ask for
    // the ordered messages right away.
    _orderedMessages.remove(chatId);
    publishChanges(chatId);
    ChatManager::defaultManager().announceChanges();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::chatMessagesUpdated);
}

// The cached messages are shown before the request is made, so the service's answer comes second
// and replaces entries with the same id. The fetch follows whether or not the cache had anything.
QCoro::Task<Response> MessageManager::fetchMessagesAfterCached(qint64 chatId) {
    QCoro::Task<bool> showing = showCachedMessages(chatId);
    co_await std::move(showing);
    co_return co_await fetchMessages(chatId);
}

// Fills a chat from the cache only while it holds no messages, and tells whether it did. Cached
// entries thus never overwrite what the service sent in this run.
QCoro::Task<bool> MessageManager::showCachedMessages(qint64 chatId) {
    LocalStore &localStore = LocalStore::defaultStore();
    if (!localStore.isOpen() || !_chatMessages.value(chatId).isEmpty())
        co_return false;
    QCoro::Task<QList<CachedMessage>> reading = localStore.newestMessages(chatId, cachedPageSize);
    const QList<CachedMessage> cached = co_await std::move(reading);
    // A fetch that answered meanwhile has the newer word.
    if (cached.isEmpty() || !_chatMessages.value(chatId).isEmpty())
        co_return false;
    // Created after the last co_await, so it lives only for this uninterrupted stretch. If it were
    // held across a suspension, messages fetched meanwhile by others would not be written to the
    // cache.
    const FetchedCache::Replay replay;
    for (const CachedMessage &message : cached) {
        const QJsonDocument document = QJsonDocument::fromJson(message.json);
        if (document.isObject())
            parseMessage(chatId, document.object());
    }
    _orderedMessages.remove(chatId);
    publishChanges(chatId);
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::chatMessagesUpdated);
    co_return true;
}

// Files the service's answer to a sent message as if it had been fetched. The result is null if
// the answer cannot be read.
MessagePtr MessageManager::storeSentMessage(qint64 chatId, const QJsonObject &json) {
    MessagePtr message = parseMessage(chatId, json);
    _orderedMessages.remove(chatId);
    publishChanges(chatId);
    return message;
}

void MessageManager::publishChanges(qint64 chatId) {
    // take() empties the set before the signal goes out, so changes made by a slot are gathered
    // for the next call and not lost or sent twice. The ids come from a set and have no particular
    // order.
    const QSet<qint64> changed = _unpublished.take(chatId);
    if (!changed.isEmpty()) {
        emit messagesChanged(chatId, QList<qint64>(changed.begin(), changed.end()));
    }
}

// A malformed entry ends the update; the entries before it are kept.
void MessageManager::updateUsersLastOnline(const QJsonObject &usersLastOnline) {
    const JsonReader reader(usersLastOnline);
    try {
        for (const QString &key : usersLastOnline.keys()) {
            bool isNumber = false;
            const qint64 userId = key.toLongLong(&isNumber);
            if (!isNumber) {
                throw JsonParseError(QStringLiteral("usersLastOnline"),
                                     QStringLiteral("a key that is not a user id"));
            }
            const std::optional<qint64> seconds = reader.optionalInteger(key);
            const UserPtr user = UserManager::defaultManager().getById(userId);
            // Entries for users not known here, and those without a time, are passed over without
            // ending the update.
            if (seconds && user) {
                user->setLastOnline(*seconds);
            }
        }
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "stopped reading usersLastOnline:"
                                     << error.inside(QStringLiteral("usersLastOnline")).what();
    }
}

// Files a message and then, by calling itself, the replies it carries. It only records which ids
// changed; the caller has to drop the sorted list and publish. Null means the JSON was unreadable
// and nothing was stored.
MessagePtr MessageManager::parseMessage(qint64 chatId, const QJsonObject &json) {
    MessagePtr message;
    try {
        message = std::make_shared<Message>(json);
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "could not read a message of chat" << chatId << ":" << error.what();
        return nullptr;
    }
    if (const std::optional<qint64> repliedTo = message->replyToID()) {
        // A reply shows up on its parent, so the parent's id is reported as changed, not its own.
        _unpublished[chatId].insert(*repliedTo);
        storeReaction(*repliedTo, message);
    } else {
        InsertionOrderedMap<MessagePtr> &chatMessages = _chatMessages[chatId];
        // A deleted message is noted as well, so that listeners learn that it is gone.
        _unpublished[chatId].insert(message->id());
        if (message->isDeleted()) {
            chatMessages.remove(message->id());
        } else {
            chatMessages.insert(message->id(), message);
        }
        // A message of a page says how its replies are to be counted: by the service's counts when
        // it has more than come with it, by those it holds otherwise.
        if (const std::optional<ReplySummary> &summary = message->replySummary()) {
            // The service's counts cover replies up to lastReplyId, and any earlier tally is
            // replaced. This has to be in place before the replies below are parsed, because
            // storeReaction uses it to avoid counting them a second time. If the JSON has neither
            // a summary nor replies, an existing tally stays.
            _reactionTallies.insert(message->id(), ReactionTally{summary->counts, summary->lastReplyId, {}});
        } else if (json.contains(QStringLiteral("replies"))) {
            _reactionTallies.remove(message->id());
        }
    }
    // The JSON is kept with its replies inside, so reading it back through this method restores
    // them too.
    FetchedCache::keepMessage(chatId, *message, json);
    const QJsonArray replies = json.value(QStringLiteral("replies")).toArray();
    for (qsizetype index = 0; index < replies.size(); ++index) {
        if (!replies.at(index).isObject()) {
            qCWarning(lcStore).noquote()
                << "skipped reply" << index << "of message" << message->id() << ": not an object";
            continue;
        }
        parseMessage(chatId, replies.at(index).toObject());
    }
    return message;
}

// Changes the count for one text. A count never drops below 0, and an entry at 0 stays in the
// list: a text that goes from 1 to 0 and back to 1 keeps its place. Taking away from an unknown
// text does nothing.
void MessageManager::ReactionTally::add(const QString &text, qint64 delta) {
    for (auto &[known, count] : counts) {
        if (known == text) {
            count = std::max<qint64>(0, count + delta);
            return;
        }
    }
    if (delta > 0) {
        counts.append({text, delta});
    }
}

// Reactions are held up to maxHeldReactions per message; past that the message's replies are
// counted instead of kept, so thousands of them cost a count each, not a stored message each.
void MessageManager::storeReaction(qint64 repliedTo, const MessagePtr &reaction) {
    // Creates an empty map for a parent seen for the first time, even if the parent message itself
    // has not arrived yet.
    InsertionOrderedMap<MessagePtr> &reactions = _reactions[repliedTo];
    auto tally = _reactionTallies.find(repliedTo);
    // The switch from holding to counting happens when the limit is reached and a reply arrives
    // that is not among those held. An update of a held reply, or a deletion, does not trigger it.
    if (tally == _reactionTallies.end() && !reaction->isDeleted() && reactions.size() >= maxHeldReactions &&
        !reactions.contains(reaction->id())) {
        ReactionTally counted;
        counted.counts = countReactions(reactions.values());
        // Each held reply is entered as counted, with its text. That way a repeat is not counted
        // again and a later deletion knows which count to lower.
        for (const MessagePtr &held : reactions.values()) {
            counted.countedHere.insert(held->id(), held->mainText());
        }
        tally = _reactionTallies.insert(repliedTo, counted);
    }
    if (tally == _reactionTallies.end()) {
        if (reaction->isDeleted()) {
            reactions.remove(reaction->id());
        } else {
            reactions.insert(reaction->id(), reaction);
        }
        return;
    }
    const qint64 id = reaction->id();
    if (reaction->isDeleted()) {
        // A deleted reply comes without its text: what was counted for it is known only for the
        // replies held or counted here.
        if (tally->countedHere.contains(id)) {
            // take() forgets the reply as it is subtracted, so a second deletion of the same id
            // changes nothing.
            tally->add(tally->countedHere.take(id), -1);
        } else if (reactions.contains(id) && id <= tally->countedUpTo) {
            // This reply is part of the service's counts and is held here, so its text is known.
            // It must be read before the removal below.
            tally->add(reactions.value(id)->mainText(), -1);
        }
        reactions.remove(id);
        return;
    }
    // Counts a reply once. With countedUpTo at 500, reply 480 is already included and reply 501
    // adds one; when 501 comes again, countedHere stops it.
    if (id > tally->countedUpTo && !tally->countedHere.contains(id)) {
        tally->countedHere.insert(id, reaction->mainText());
        tally->add(reaction->mainText(), 1);
    }
    // A held reply is replaced by its newer state even at the limit; an unknown one is held only
    // while there is room. Counting above does not depend on either.
    if (reactions.contains(id) || reactions.size() < maxHeldReactions) {
        reactions.insert(id, reaction);
    }
}

QList<std::pair<QString, qint64>> MessageManager::countReactions(const QList<MessagePtr> &reactions) {
    QList<std::pair<QString, qint64>> counts; // in the order each text was first given
    // Maps a text to its index in counts. An index stays valid when the list grows, where a
    // pointer to an entry might not. The texts A, B, A give A with 2 and B with 1.
    QHash<QString, qsizetype> position;
    for (const MessagePtr &reaction : reactions) {
        const QString text = reaction->mainText();
        const auto known = position.constFind(text);
        if (known == position.constEnd()) {
            position.insert(text, counts.size());
            counts.append({text, 1});
        } else {
            ++counts[*known].second;
        }
    }
    return counts;
}

// A tally takes precedence over the held replies, which may be only part of them. Entries that
// fell to 0 are left out here, as they remain in the tally just for their position.
QList<std::pair<QString, qint64>> MessageManager::reactionCounts(qint64 messageId) const {
    if (const auto tally = _reactionTallies.constFind(messageId); tally != _reactionTallies.constEnd()) {
        QList<std::pair<QString, qint64>> counts;
        for (const auto &entry : tally->counts) {
            if (entry.second > 0) {
                counts.append(entry);
            }
        }
        return counts;
    }
    return countReactions(_reactions.value(messageId).values());
}

// Sorts newest first. Messages with a sent time come before those without, and equal times are
// settled by the higher id. Ids 5 and 6, both sent at 100, and id 9 without a time give 6, 5, 9.
// Without the id as tie-breaker, the order of equal times would be left to the sort.
int MessageManager::compareMessages(const Message &a, const Message &b) {
    const auto newerFirst = [](qint64 x, qint64 y) { return x > y ? -1 : (x < y ? 1 : 0); };
    if (a.id() == b.id()) {
        return 0;
    }
    const std::optional<qint64> &ta = a.sentTimestamp();
    const std::optional<qint64> &tb = b.sentTimestamp();
    if (ta && tb) {
        return *ta == *tb ? newerFirst(a.id(), b.id()) : newerFirst(*ta, *tb);
    }
    if (ta) {
        return -1;
    }
    if (tb) {
        return 1;
    }
    return newerFirst(a.id(), b.id());
}

// Sorts on first request and keeps the result until someone removes it from _orderedMessages. Code
// that changes _chatMessages must do that, or screens go on seeing the old list. An unknown chat
// gives an empty list.
QList<MessagePtr> MessageManager::getAllMessagesOrdered(qint64 chatId) {
    auto cached = _orderedMessages.find(chatId);
    if (cached != _orderedMessages.end()) {
        return *cached;
    }
    QList<MessagePtr> ordered = _chatMessages.value(chatId).values();
    std::sort(ordered.begin(), ordered.end(),
              [](const MessagePtr &a, const MessagePtr &b) { return compareMessages(*a, *b) < 0; });
    return *_orderedMessages.emplace(chatId, std::move(ordered));
}

InsertionOrderedMap<MessagePtr> MessageManager::getReactions(qint64 messageId) const {
    return _reactions.value(messageId);
}

// Gives null for a missing id, an unknown chat and an unknown message alike. The lookup does not
// create an entry for the chat.
MessagePtr MessageManager::getMessage(qint64 chatId, std::optional<qint64> messageId) const {
    if (!messageId) {
        return nullptr;
    }
    const auto chatMessages = _chatMessages.find(chatId);
    if (chatMessages == _chatMessages.end()) {
        return nullptr;
    }
    return chatMessages->value(*messageId);
}

QString MessageManager::getMessageDraft(qint64 chatId) const {
    return _drafts.value(chatId).text;
}

std::optional<qint64> MessageManager::getDraftQuote(qint64 chatId) const {
    return _drafts.value(chatId).quoteId;
}

void MessageManager::setDraft(qint64 chatId, const QString &text, std::optional<qint64> quoteId) {
    const StoredDraft draft{chatId, text, quoteId};
    // Noted before the early return below, so even a call that changes nothing counts. A draft the
    // user has emptied is then not brought back by restoreDrafts.
    _draftsSetThisRun.insert(chatId);
    const auto known = _drafts.constFind(chatId);
    const bool had = known != _drafts.constEnd();
    // Nothing to do if an empty draft meets no known one, or if text and quote are both the same
    // as before. This spares the store a write.
    if (draft.isEmpty() ? !had : had && known->text == text && known->quoteId == quoteId) {
        return;
    }
    if (draft.isEmpty()) {
        _drafts.remove(chatId);
    } else {
        _drafts.insert(chatId, draft);
    }
    // An emptied draft is handed to the store too, not just dropped from the map.
    LocalStore::defaultStore().saveDraft(draft);
}

// Sets the text alone and thereby drops a quote the draft had; setDraft is the call that keeps
// one. No text clears the draft.
void MessageManager::setMessageDraft(qint64 chatId, const std::optional<QString> &text) {
    setDraft(chatId, text.value_or(QString()), std::nullopt);
}

// Puts stored drafts back and returns the chats that received one. Chats whose draft was set in
// this run are left out, as theirs is newer. The map is filled directly, not through setDraft,
// which would mark the drafts as set and save them again.
QList<qint64> MessageManager::restoreDrafts(const QList<StoredDraft> &drafts) {
    QList<qint64> restored;
    for (const StoredDraft &draft : drafts) {
        if (!draft.isEmpty() && !_draftsSetThisRun.contains(draft.chatId)) {
            _drafts.insert(draft.chatId, draft);
            restored.append(draft.chatId);
        }
    }
    return restored;
}

// Separate from clearAll, which leaves drafts alone. Forgetting the set chats as well lets
// restoreDrafts fill them again.
void MessageManager::clearDrafts() {
    _drafts.clear();
    _draftsSetThisRun.clear();
}

// Only sends; the caller passes the answer to storeSentMessage to have it shown. The arguments are
// taken by value because the coroutine may still need them after the caller's own are gone.
QCoro::Task<Response>
MessageManager::postMessage(qint64 chatId, QString text, std::optional<QStringList> filenames,
                            std::optional<QList<QByteArray>> filesData, std::optional<qint64> quoteId,
                            std::optional<qint64> replyToId, std::optional<QString> idempotencyKey) {
    Request request(messagesPath(chatId), RequestMethod::post, ApiSession::currentSid());
    if (idempotencyKey) {
        request.setHeader("Idempotency-Key", idempotencyKey->toLatin1());
        request.setSendOnce(); // the outbox settles a lost answer before anything goes again
    }
    request.setParam(QStringLiteral("text"), text);
    // Ids of 0 or below mean no quote, and likewise no parent for the reply, so the parameter is
    // left out.
    if (quoteId && *quoteId > 0) {
        request.setParam(QStringLiteral("quoteID"), QString::number(*quoteId));
    }
    if (replyToId && *replyToId > 0) {
        request.setParam(QStringLiteral("replyToID"), QString::number(*replyToId));
    }
    // Names and data are matched by index, so attachments are added only if both lists have the
    // same length. The bytes travel as Base64 text.
    if (filenames && filesData && filenames->size() == filesData->size()) {
        for (qsizetype index = 0; index < filenames->size(); ++index) {
            request.setParam(QStringLiteral("attachments[%1][filename]").arg(index), filenames->at(index));
            request.setParam(QStringLiteral("attachments[%1][data]").arg(index),
                             QString::fromLatin1(filesData->at(index).toBase64()));
        }
    } else if (filenames.value_or(QStringList()).size() != filesData.value_or(QList<QByteArray>()).size()) {
        // Two names with one piece of data end up here: the text is still sent, without
        // attachments. A list that is absent counts as empty, so an empty list beside a missing
        // one gives no warning.
        qCWarning(lcStore).noquote() << "sending the message of chat" << chatId
                                     << "without attachments: file names and data do not match";
    }
    co_return co_await request.send();
}

void MessageManager::clearAll() {
    _chatMessages.clear();
    _orderedMessages.clear();
    _reactions.clear();
    _reactionTallies.clear();
    _unpublished.clear();
    // Sent last, so that slots find the stores empty. The pending ids were dropped above and are
    // not published afterwards.
    emit cleared();
}
