/*
 * Searches in two steps and pages backwards on request. A change of chat, scope or query calls
 * refresh(), which starts search() under a new _generation: it shows matches among the loaded
 * messages at once, then awaits the local index and shows both together. searchOlder() and reach()
 * share fetchOlderUntil(), which loads page after page into MessageManager, then searches again or
 * emits reached(). search() and fetchOlderUntil() may outlive the model or the input they began
 * with, so after a wait they check a QPointer first, then the generation or the chat.
 */
#include "MessageSearchModel.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/MessageManager.h"
#include "ListItemTexts.h"
#include "Logging/LogCategories.h"
#include "NameMatch.h"
#include "Store/LocalStore.h"

#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
// A search is a few words: text pasted into the field does not become thousands of index terms,
// each searched on the storage thread and matched against every message in memory.
constexpr qsizetype maxSearchedCharacters = 256;
constexpr qsizetype maxSearchedWords = 12;

QStringList wordsOf(const QString &typed) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // Cut by characters first, then by words: 300 typed characters keep 256, and of 20 words in
    // those the first 12 remain.
    return typed.left(maxSearchedCharacters).split(spaces, Qt::SkipEmptyParts).mid(0, maxSearchedWords);
}

// A message without a time counts as 0 and sorts last. Equal times fall back to the higher id, so
// the order does not vary between searches.
bool newerFirst(const MessagePtr &a, const MessagePtr &b) {
    const qint64 timeA = a->sentTimestamp().value_or(0);
    const qint64 timeB = b->sentTimestamp().value_or(0);
    return timeA != timeB ? timeA > timeB : a->id() > b->id();
}

QList<qint64> allChatIds() {
    QList<qint64> ids;
    for (const ChatPtr &chat : ChatManager::defaultManager().updateOrderedEntities()) {
        // Id 0 stands for no chat in this model, so it is not searched.
        if (chat->id() != 0) {
            ids.append(chat->id());
        }
    }
    return ids;
}

std::optional<QString> timestampText(const MessagePtr &message) {
    if (const auto time = message->sentTimestamp()) {
        return QString::number(*time);
    }
    return std::nullopt;
}
} // namespace

MessageSearchModel::MessageSearchModel(QObject *parent)
    : QAbstractListModel(parent) {}

void MessageSearchModel::setChatIdValue(double chatId) {
    if (qint64(chatId) == _chatId) {
        return;
    }
    _chatId = qint64(chatId);
    // The flag describes the chat selected before; left set, it would make searchOlder() return at
    // once in the new one.
    setReachedStart(false);
    // The coroutine runs up to its first wait inside this call, so the matches in memory are
    // listed before chatIdChanged goes out.
    refresh();
    emit chatIdChanged();
}

void MessageSearchModel::setAllChats(bool allChats) {
    if (allChats == _allChats) {
        return;
    }
    _allChats = allChats;
    refresh();
    emit allChatsChanged();
}

void MessageSearchModel::setQuery(const QString &query) {
    if (query == _query) {
        return;
    }
    _query = query;
    refresh();
    emit queryChanged();
}

QString MessageSearchModel::indexQuery(const QString &typed) {
    QStringList terms;
    for (QString word : wordsOf(typed)) {
        // A quoted word is one term whatever it holds; quotes inside are doubled.
        word.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        // Typing say "hi becomes "say"* """hi"*. The quotes keep signs such as - or : from being
        // read as query operators.
        terms.append(QLatin1Char('"') + word + QStringLiteral("\"*"));
    }
    return terms.join(QLatin1Char(' '));
}

bool MessageSearchModel::textMatches(const QString &text, const QStringList &foldedWords) {
    // all_of over no words is true, so without this an empty search would match every message.
    if (foldedWords.isEmpty()) {
        return false;
    }
    const QString folded = NameMatch::folded(text);
    return std::all_of(foldedWords.begin(), foldedWords.end(),
                       [&](const QString &word) { return NameMatch::foldedContains(folded, word); });
}

QStringList MessageSearchModel::foldedWords() const {
    QStringList words;
    for (const QString &word : wordsOf(_query)) {
        words.append(NameMatch::folded(word));
    }
    return words;
}

void MessageSearchModel::refresh() {
    // The raised number makes a search still waiting for the index drop its answer.
    startDetached(search(++_generation), QStringLiteral("searching messages"));
}

QCoro::Task<> MessageSearchModel::search(int generation) {
    const QPointer<MessageSearchModel> self(this);
    const bool allChats = _allChats;
    const QList<qint64> chats = allChats ? allChatIds() : QList<qint64>{_chatId};
    const QStringList words = foldedWords();
    if ((!allChats && _chatId == 0) || words.isEmpty()) {
        // No chat or no words: the old results go, and the index is not asked.
        showResults({});
        co_return;
    }
    // What is loaded is found at once; the index adds what the store keeps besides.
    QList<Result> found;
    QSet<qint64> ids;
    MessageManager &messages = MessageManager::defaultManager();
    for (const qint64 chatId : chats) {
        // A copy, so appending the last message below leaves the store's list alone. When that
        // message is in the list already, ids keeps it from being found twice.
        QList<MessagePtr> loaded = messages.getAllMessagesOrdered(chatId);
        // A chat not opened in this run still has its last message.
        if (const ChatPtr chat = ChatManager::defaultManager().getById(chatId); chat && chat->lastMessage()) {
            loaded.append(chat->lastMessage());
        }
        for (const MessagePtr &message : loaded) {
            if (!ids.contains(message->id()) && !message->isReply() && textMatches(message->text(), words)) {
                found.append({chatId, message});
                ids.insert(message->id());
            }
        }
    }
    // Passes a copy: found is still needed to merge in the index's answer.
    showResults(found);
    LocalStore &store = LocalStore::defaultStore();
    const QList<CachedMessage> cached =
        allChats ? co_await store.searchAllMessages(indexQuery(_query), maxResults)
                 : co_await store.searchChatMessages(_chatId, indexQuery(_query), maxResults);
    // self is tested first, as _generation of a destroyed model must not be read. If another
    // letter typed during the wait raises the number from 7 to 8, the answer for 7 ends here.
    if (!self || generation != self->_generation) {
        co_return;
    }
    for (const CachedMessage &record : cached) {
        // For a message known from both sources the loaded one stays.
        if (ids.contains(record.id)) {
            continue;
        }
        try {
            auto message = std::make_shared<Message>(QJsonDocument::fromJson(record.json).object());
            // The index matches whole words by prefix; the list keeps to the same rule as the rest.
            if (!message->isReply() && textMatches(message->text(), words)) {
                found.append({record.chatId, message});
                ids.insert(record.id);
            }
        } catch (const std::exception &error) {
            qCWarning(lcUi).noquote() << "a cached message cannot be read:" << error.what();
        }
    }
    self->showResults(found);
}

void MessageSearchModel::showResults(QList<Result> results) {
    std::sort(results.begin(), results.end(),
              [](const Result &a, const Result &b) { return newerFirst(a.message, b.message); });
    // Cut after sorting, so of 230 matches the 200 newest stay.
    if (results.size() > maxResults) {
        results.resize(maxResults);
    }
    const int before = int(_results.size());
    beginResetModel();
    _results = std::move(results);
    endResetModel();
    if (_results.size() != before) {
        emit countChanged();
    }
}

void MessageSearchModel::searchOlder() {
    if (_fetching || _reachedStart || _chatId == 0) {
        return;
    }
    startDetached(fetchOlderUntil(_generation, _chatId, 0), QStringLiteral("searching older messages"));
}

void MessageSearchModel::reach(double messageId) {
    const qint64 id = qint64(messageId);
    const auto result = std::find_if(_results.begin(), _results.end(),
                                     [id](const Result &one) { return one.message->id() == id; });
    // Across all chats the result knows its own chat; for an id that is not listed the selected
    // chat is assumed.
    const qint64 chatId = result != _results.end() ? result->chatId : _chatId;
    if (chatId == 0) {
        return;
    }
    // A loaded message is announced at once, even while a fetch runs. One that is not loaded gets
    // no signal in that case, since the check below ends the request.
    if (MessageManager::defaultManager().getMessage(chatId, id)) {
        emit reached(messageId, double(chatId));
        return;
    }
    if (_fetching) {
        return;
    }
    startDetached(fetchOlderUntil(_generation, chatId, id),
                  QStringLiteral("loading messages down to a result"));
}

// Without a wanted id: until a message that matches the query arrives.
QCoro::Task<> MessageSearchModel::fetchOlderUntil(int generation, qint64 chatId, qint64 wantedId) {
    const QPointer<MessageSearchModel> self(this);
    // Kept apart from chatId: reach() may page through another chat than the selected one, yet a
    // change of the selected chat ends either kind of fetch.
    const qint64 searchedChat = _chatId;
    const QStringList words = foldedWords();
    MessageManager &store = MessageManager::defaultManager();
    setFetching(true);
    bool found = false;
    bool more = true;
    for (int page = 0; page < maxPagesPerSearch && more && !found; ++page) {
        // The store's list runs from newest to oldest, so older messages land behind this index:
        // with 50 before and 80 after, 50 to 79 are tested.
        const int before = int(store.getAllMessagesOrdered(chatId).size());
        more = co_await fetchOlderPage(chatId);
        if (!self) {
            co_return;
        }
        if (_chatId != searchedChat) {
            // The model still exists here, so the flag has to be cleared, or later fetches would
            // be refused.
            setFetching(false);
            co_return;
        }
        const QList<MessagePtr> all = store.getAllMessagesOrdered(chatId);
        if (wantedId != 0) {
            found = store.getMessage(chatId, wantedId) != nullptr;
        } else {
            // The page's messages are the oldest ones now.
            for (qsizetype index = before; index < all.size() && !found; ++index) {
                // The same test as in search(); a looser one would stop the paging at a message
                // that the list then leaves out.
                found = !all.at(index)->isReply() && textMatches(all.at(index)->text(), words);
            }
        }
    }
    setFetching(false);
    // The start of a different chat, paged by reach(), says nothing about the selected one.
    if (!more && chatId == _chatId) {
        setReachedStart(true);
    }
    if (wantedId != 0) {
        if (found) {
            emit reached(double(wantedId), double(chatId));
        }
    } else if (generation == _generation) {
        // The fetched pages are only in the store so far; a new search brings their matches into
        // the list.
        refresh();
    }
}

QCoro::Task<bool> MessageSearchModel::fetchOlderPage(qint64 chatId) {
    MessageManager &store = MessageManager::defaultManager();
    const QList<MessagePtr> loaded = store.getAllMessagesOrdered(chatId);
    if (loaded.isEmpty()) {
        // Nothing of the chat is loaded yet: its newest page first.
        try {
            const Response response = co_await store.fetchMessages(chatId);
            co_return response.success() && !store.getAllMessagesOrdered(chatId).isEmpty();
        } catch (const std::exception &error) {
            qCWarning(lcUi).noquote() << "messages cannot be fetched:" << error.what();
            co_return false;
        }
    }
    // Refers into the local list, which lives in the coroutine's frame, so it stays valid while
    // the request is under way.
    const MessagePtr &oldest = loaded.last();
    try {
        const Response response = co_await store.fetchMessages(chatId, std::nullopt, std::nullopt,
                                                               oldest->id(), timestampText(oldest));
        if (!response.success()) {
            co_return false;
        }
    } catch (const std::exception &error) {
        qCWarning(lcUi).noquote() << "older messages cannot be fetched:" << error.what();
        co_return false;
    }
    const QList<MessagePtr> after = store.getAllMessagesOrdered(chatId);
    // Progress is judged by the last id: with 120 the oldest before, a page reaching down to 90
    // gives true, while still 120 gives false, as nothing older came.
    co_return !after.isEmpty() && after.last()->id() != oldest->id();
}

double MessageSearchModel::messageIdAt(int row) const {
    // A row outside the list gives 0, the value used for no message.
    return row >= 0 && row < _results.size() ? double(_results.at(row).message->id()) : 0;
}

int MessageSearchModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_results.size());
}

QVariant MessageSearchModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Result &result = _results.at(index.row());
    const Message &message = *result.message;
    switch (role) {
    case ChatIdRole:
        // Ids go out as double, QML's number type, which holds integers exactly up to 2 to the
        // power of 53.
        return double(result.chatId);
    case ChatNameRole: {
        // Within one chat the name would only repeat the page's title.
        if (!_allChats) {
            return QString();
        }
        const ChatPtr chat = ChatManager::defaultManager().getById(result.chatId);
        // A chat the manager does not know leaves the name empty; the result itself stays listed.
        return chat ? chat->name() : QString();
    }
    case MessageIdRole:
        return double(message.id());
    case Qt::DisplayRole:
    case TextRole:
        return message.text();
    case DateTextRole:
        return ListItemTexts::dateText(message);
    default:
        return {};
    }
}

QHash<int, QByteArray> MessageSearchModel::roleNames() const {
    return {{MessageIdRole, "messageId"},
            {TextRole, "messageText"},
            {DateTextRole, "dateText"},
            {ChatIdRole, "chatId"},
            {ChatNameRole, "chatName"}};
}

void MessageSearchModel::setFetching(bool fetching) {
    // A repeated value sends no signal, so bindings are not evaluated again for nothing.
    if (fetching != _fetching) {
        _fetching = fetching;
        emit fetchingChanged();
    }
}

void MessageSearchModel::setReachedStart(bool reached) {
    if (reached != _reachedStart) {
        _reachedStart = reached;
        emit reachedStartChanged();
    }
}
