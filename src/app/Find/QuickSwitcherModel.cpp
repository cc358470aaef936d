/*
 * Keeps a snapshot of chats with their names already folded and shows the rows whose folded name
 * contains the folded query. Loading chats and changing the query both end in refilter, which
 * rebuilds a list of indices into the snapshot. Row lookups go through that list, so any change to
 * the snapshot has to be followed by a refilter.
 */
#include "QuickSwitcherModel.h"

#include "EntityManagers/ChatManager.h"
#include "NameMatch.h"

QuickSwitcherModel::QuickSwitcherModel(QObject *parent)
    : QAbstractListModel(parent) {}

void QuickSwitcherModel::setQuery(const QString &query) {
    if (query == _query) {
        return;
    }
    _query = query;
    refilter();
    emit queryChanged();
}

void QuickSwitcherModel::reload() {
    setChats(ChatManager::defaultManager().updateOrderedEntities());
}

void QuickSwitcherModel::setChats(const QList<ChatPtr> &chats) {
    _entries.clear();
    _entries.reserve(chats.size());
    for (const ChatPtr &chat : chats) {
        // A chat the service does not know yet (id 0) cannot be opened by id.
        if (chat && chat->id() != 0) {
            _entries.append({chat, NameMatch::folded(chat->name())});
        }
    }
    refilter();
}

void QuickSwitcherModel::refilter() {
    // Trimmed for matching only: typing " ann " filters like "ann", while the query property still
    // returns the text with its spaces.
    const QString foldedQuery = NameMatch::folded(_query.trimmed());
    const int before = int(_shown.size());
    beginResetModel();
    _shown.clear();
    for (int index = 0; index < _entries.size(); ++index) {
        if (NameMatch::foldedContains(_entries[index].foldedName, foldedQuery)) {
            _shown.append(index);
        }
    }
    endResetModel();
    // Compares the number of rows, not the rows themselves: a filter that swaps three chats for
    // three others is announced by the model reset alone.
    if (_shown.size() != before) {
        emit countChanged();
    }
}

double QuickSwitcherModel::chatIdAt(int row) const {
    if (row < 0 || row >= _shown.size()) {
        // Cannot be mistaken for a chat, because setChats leaves out chats with id 0.
        return 0;
    }
    return double(_entries[_shown[row]].chat->id());
}

int QuickSwitcherModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_shown.size());
}

QVariant QuickSwitcherModel::data(const QModelIndex &index, int role) const {
    // Also rejects rows past the end and indexes of another model, which keeps the two nested
    // lookups below within their lists.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Chat &chat = *_entries[_shown[index.row()]].chat;
    switch (role) {
    case ChatIdRole:
        return double(chat.id());
    case Qt::DisplayRole:
    case NameRole:
        return chat.name();
    case ThumbnailUrlRole:
        return chat.thumbnailUrl().value_or(QString());
    case ThumbnailTextRole:
        return chat.thumbnailText();
    case BadgeTextRole:
        return chat.badgeString().value_or(QString());
    case HasBadgeRole:
        return chat.badgeString().has_value();
    default:
        return {};
    }
}

QHash<int, QByteArray> QuickSwitcherModel::roleNames() const {
    return {{ChatIdRole, "chatId"},
            {NameRole, "name"},
            {ThumbnailUrlRole, "thumbnailUrl"},
            {ThumbnailTextRole, "thumbnailText"},
            {BadgeTextRole, "badgeText"},
            {HasBadgeRole, "hasBadge"}};
}
