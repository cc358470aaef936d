#include "MessageSearchModel.h"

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
QStringList wordsOf(const QString &typed) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    return typed.split(spaces, Qt::SkipEmptyParts);
}

bool newerFirst(const MessagePtr &a, const MessagePtr &b) {
    const qint64 timeA = a->sentTimestamp().value_or(0);
    const qint64 timeB = b->sentTimestamp().value_or(0);
    return timeA != timeB ? timeA > timeB : a->id() > b->id();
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
    setReachedStart(false);
    refresh();
    emit chatIdChanged();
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
        terms.append(QLatin1Char('"') + word + QStringLiteral("\"*"));
    }
    return terms.join(QLatin1Char(' '));
}

bool MessageSearchModel::textMatches(const QString &text, const QStringList &foldedWords) {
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
    startDetached(search(++_generation), QStringLiteral("searching messages"));
}

QCoro::Task<> MessageSearchModel::search(int generation) {
    const QPointer<MessageSearchModel> self(this);
    const qint64 chatId = _chatId;
    const QStringList words = foldedWords();
    if (chatId == 0 || words.isEmpty()) {
        showResults({});
        co_return;
    }
    // What is loaded is found at once; the index adds what the store keeps besides.
    QList<MessagePtr> found;
    QSet<qint64> ids;
    for (const MessagePtr &message : MessageManager::defaultManager().getAllMessagesOrdered(chatId)) {
        if (!message->isReply() && textMatches(message->text(), words)) {
            found.append(message);
            ids.insert(message->id());
        }
    }
    showResults(found);
    const QList<CachedMessage> cached =
        co_await LocalStore::defaultStore().searchChatMessages(chatId, indexQuery(_query), maxResults);
    if (!self || generation != self->_generation) {
        co_return;
    }
    for (const CachedMessage &record : cached) {
        if (ids.contains(record.id)) {
            continue;
        }
        try {
            auto message = std::make_shared<Message>(QJsonDocument::fromJson(record.json).object());
            // The index matches whole words by prefix; the list keeps to the same rule as the rest.
            if (!message->isReply() && textMatches(message->text(), words)) {
                found.append(message);
                ids.insert(record.id);
            }
        } catch (const std::exception &error) {
            qCWarning(lcUi).noquote() << "a cached message cannot be read:" << error.what();
        }
    }
    self->showResults(found);
}

void MessageSearchModel::showResults(QList<MessagePtr> results) {
    std::sort(results.begin(), results.end(), newerFirst);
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
    startDetached(fetchOlderUntil(_generation, 0), QStringLiteral("searching older messages"));
}

void MessageSearchModel::reach(double messageId) {
    const qint64 id = qint64(messageId);
    if (MessageManager::defaultManager().getMessage(_chatId, id)) {
        emit reached(messageId);
        return;
    }
    if (_fetching) {
        return;
    }
    startDetached(fetchOlderUntil(_generation, id), QStringLiteral("loading messages down to a result"));
}

// Without a wanted id: until a message that matches the query arrives.
QCoro::Task<> MessageSearchModel::fetchOlderUntil(int generation, qint64 wantedId) {
    const QPointer<MessageSearchModel> self(this);
    const qint64 chatId = _chatId;
    const QStringList words = foldedWords();
    MessageManager &store = MessageManager::defaultManager();
    setFetching(true);
    bool found = false;
    bool more = true;
    for (int page = 0; page < maxPagesPerSearch && more && !found; ++page) {
        const int before = int(store.getAllMessagesOrdered(chatId).size());
        more = co_await fetchOlderPage(chatId);
        if (!self) {
            co_return;
        }
        if (_chatId != chatId) {
            setFetching(false);
            co_return;
        }
        const QList<MessagePtr> all = store.getAllMessagesOrdered(chatId);
        if (wantedId != 0) {
            found = store.getMessage(chatId, wantedId) != nullptr;
        } else {
            // The page's messages are the oldest ones now.
            for (qsizetype index = before; index < all.size() && !found; ++index) {
                found = !all.at(index)->isReply() && textMatches(all.at(index)->text(), words);
            }
        }
    }
    setFetching(false);
    if (!more) {
        setReachedStart(true);
    }
    if (wantedId != 0) {
        if (found) {
            emit reached(double(wantedId));
        }
    } else if (generation == _generation) {
        refresh();
    }
}

QCoro::Task<bool> MessageSearchModel::fetchOlderPage(qint64 chatId) {
    MessageManager &store = MessageManager::defaultManager();
    const QList<MessagePtr> loaded = store.getAllMessagesOrdered(chatId);
    if (loaded.isEmpty()) {
        co_return false;
    }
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
    co_return !after.isEmpty() && after.last()->id() != oldest->id();
}

double MessageSearchModel::messageIdAt(int row) const {
    return row >= 0 && row < _results.size() ? double(_results.at(row)->id()) : 0;
}

int MessageSearchModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_results.size());
}

QVariant MessageSearchModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Message &message = *_results.at(index.row());
    switch (role) {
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
    return {{MessageIdRole, "messageId"}, {TextRole, "messageText"}, {DateTextRole, "dateText"}};
}

void MessageSearchModel::setFetching(bool fetching) {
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
