/*
 * Turns the entities of a source into rows and keeps the rows in step with it. Choosing a kind or
 * setting a source swaps the notifier listeners and refreshes; each update event refreshes again.
 * A refresh builds the wanted rows first, then edits the shown ones step by step or resets the
 * model. Scrolling near the end starts a detached fetch, which changes no rows itself: new rows
 * arrive through a refresh. The loading and atEnd flags decide whether another fetch may start.
 */
#include "EntityListModel.h"

#include "Entities/ListAction.h"
#include "Entities/User.h"
#include "EntityListSources.h"
#include "EntityManagers/DetachedTask.h"
#include "ListItemTexts.h"
#include "Service/NotifierManager.h"

#include <QDebug>
#include <QPointer>
#include <QSet>

namespace {
qint64 idOf(const ListEntityPtr &entity) {
    return entity->id();
}

// How many single-row moves turn `current` into `order` (both hold the same ids).
int movesNeeded(QList<qint64> current, const QList<qint64> &order) {
    // Simulates moveRowsInto on a copy of the ids. Turning 1,2,3,4 into 4,1,2,3 costs one move,
    // but 1,2,3 into 2,3,1 costs two, because rows are only ever pulled up and a row that sinks is
    // passed by each one below it.
    int moves = 0;
    for (int target = 0; target < order.size(); ++target) {
        if (current.at(target) != order.at(target)) {
            current.move(current.indexOf(order.at(target), target + 1), target);
            ++moves;
        }
    }
    return moves;
}
} // namespace

EntityListModel::EntityListModel(QObject *parent)
    : QAbstractListModel(parent) {}

EntityListModel::~EntityListModel() {
    // The registered callbacks capture this, so they must be gone before the members are.
    unregisterListeners();
}

void EntityListModel::setKind(Kind kind) {
    // Setting the same kind again neither reads the store nor registers listeners twice.
    if (kind == _kind) {
        return;
    }
    _kind = kind;
    switch (kind) {
    case Chats:
        setSource(chatListSource([this](qint64 chatId) { emit chatRequested(int(chatId)); }));
        break;
    case Events:
        setSource(eventListSource());
        break;
    case Notifications:
        setSource(notificationListSource());
        break;
    case NoKind:
        setSource({});
        break;
    }
    emit kindChanged();
}

void EntityListModel::setSource(EntityListSource source) {
    // Runs before the new registration, which appends to the same list; otherwise the old source's
    // events would go on refreshing this model.
    unregisterListeners();
    _source = std::move(source);
    registerListeners();
    setAtEnd(false);
    refresh();
}

void EntityListModel::registerListeners() {
    NotifierManager &notifier = NotifierManager::defaultManager();
    // One callback serves all update events of the source. It is stored with each event because
    // removal needs the same pair again.
    const NotifierCallback onUpdate = makeNotifierCallback([this] {
        // New data may mean more to page through.
        setAtEnd(false);
        refresh();
    });
    for (NotifierEvent event : std::as_const(_source.updateEvents)) {
        _listeners.append({event, onUpdate});
    }
    _listeners.append(_source.extraListeners);
    for (const auto &[event, callback] : std::as_const(_listeners)) {
        notifier.addListener(event, callback);
    }
}

void EntityListModel::unregisterListeners() {
    NotifierManager &notifier = NotifierManager::defaultManager();
    for (const auto &[event, callback] : std::as_const(_listeners)) {
        notifier.removeListener(event, callback);
    }
    _listeners.clear();
}

EntityListModel::Row EntityListModel::makeRow(ListEntityPtr entity) {
    const IListEntity &e = *entity;
    const ListSubLine sub = ListItemTexts::subLine(e);
    const auto badge = e.badgeString();
    const auto *action = dynamic_cast<const ListAction *>(&e);
    Row row;
    // The order must match the Role enum, since data() and updateChangedRows() turn a position
    // into a role by adding or subtracting EntityIdRole. A new role needs its value at the same
    // place here.
    row.values = {
        e.id(),
        e.mainText(),
        ListItemTexts::dateText(e),
        sub.text,
        sub.special,
        ListItemTexts::untilText(e),
        badge.value_or(QString()),
        badge.has_value(),
        e.badgeUnimportant(),
        ListItemTexts::isMuted(e),
        e.thumbnailUrl().value_or(QString()),
        e.thumbnailText(),
        action != nullptr,
        action ? action->icon() : QString(),
        dynamic_cast<const User *>(&e) != nullptr,
    };
    row.entity = std::move(entity);
    return row;
}

ListEntityPtr EntityListModel::entityAt(int row) const {
    if (row < 0 || row >= _rows.size()) {
        return nullptr;
    }
    return _rows.at(row).entity;
}

int EntityListModel::rowCount(const QModelIndex &parent) const {
    // A flat list: rows have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant EntityListModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row &row = _rows.at(index.row());
    if (role == Qt::DisplayRole) {
        role = MainTextRole;
    }
    // SubTextRole is EntityIdRole + 3, so it reads slot 3. Roles outside the table give an invalid
    // QVariant.
    const int slot = role - EntityIdRole;
    if (slot < 0 || slot >= row.values.size()) {
        return {};
    }
    return row.values.at(slot);
}

QHash<int, QByteArray> EntityListModel::roleNames() const {
    return {
        {EntityIdRole, "entityId"},
        {MainTextRole, "mainText"},
        {DateTextRole, "dateText"},
        {SubTextRole, "subText"},
        {SubTextSpecialRole, "subTextSpecial"},
        {UntilTextRole, "untilText"},
        {BadgeTextRole, "badgeText"},
        {HasBadgeRole, "hasBadge"},
        {BadgeUnimportantRole, "badgeUnimportant"},
        {MutedRole, "muted"},
        {ThumbnailUrlRole, "thumbnailUrl"},
        {ThumbnailTextRole, "thumbnailText"},
        {IsActionRole, "isAction"},
        {ActionIconRole, "actionIcon"},
        {IsUserRole, "isUser"},
    };
}

void EntityListModel::refresh() {
    QList<Row> wanted;
    QList<qint64> wantedOrder;
    QSet<qint64> wantedIds;
    if (_source.items) {
        for (ListEntityPtr &entity : _source.items()) {
            // The stores key by id, so a second entity with the same id would be a fault upstream.
            if (entity && !wantedIds.contains(idOf(entity))) {
                // The id is read before makeRow takes the pointer over. Null entities and repeated
                // ids are skipped, as the steps below find rows by id and need each one once.
                wantedIds.insert(idOf(entity));
                wantedOrder.append(idOf(entity));
                wanted.append(makeRow(std::move(entity)));
            }
        }
    }
    const int countBefore = count();

    removeRowsMissingFrom(wantedIds);
    QList<qint64> current;
    for (const Row &row : std::as_const(_rows)) {
        current.append(idOf(row.entity));
    }
    // Ids that are both shown and wanted. New ids stay out of keptOrder, because movesNeeded and
    // moveRowsInto search for each id and rely on it being among the current rows.
    const QSet<qint64> kept(current.begin(), current.end());
    QList<qint64> keptOrder;
    for (qint64 id : std::as_const(wantedOrder)) {
        if (kept.contains(id)) {
            keptOrder.append(id);
        }
    }
    // A few rows that moved (a chat with a new message goes to the top) are moved; a list that
    // was reordered throughout is cheaper to show anew.
    if (movesNeeded(current, keptOrder) > std::max<qsizetype>(8, keptOrder.size() / 4)) {
        // With 20 kept rows the limit is 8 moves, with 100 it is 25. A reset takes the wanted rows
        // whole, so none of the other steps may follow it.
        beginResetModel();
        _rows = std::move(wanted);
        endResetModel();
    } else {
        moveRowsInto(keptOrder);
        insertRowsFrom(wanted, kept);
        updateChangedRows(wanted);
    }
    if (count() != countBefore) {
        emit countChanged();
    }
}

void EntityListModel::removeRowsMissingFrom(const QSet<qint64> &wanted) {
    // Walks from the end so that a removal never shifts rows still to be visited, and joins
    // neighbours into one removal. With rows 1,2,3,4,5 and 1 and 5 wanted, indexes 1 to 3 go in a
    // single step.
    for (int i = int(_rows.size()) - 1; i >= 0;) {
        if (wanted.contains(idOf(_rows.at(i).entity))) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && !wanted.contains(idOf(_rows.at(i).entity))) {
            --i;
        }
        const int first = i + 1;
        beginRemoveRows({}, first, last);
        _rows.remove(first, last - first + 1);
        endRemoveRows();
    }
}

void EntityListModel::moveRowsInto(const QList<qint64> &order) {
    for (int target = 0; target < order.size(); ++target) {
        if (idOf(_rows.at(target).entity) == order.at(target)) {
            continue;
        }
        // Rows before target are already in place, so the search starts behind it. It has no
        // bound: order must hold exactly the ids of the rows.
        int from = target + 1;
        while (idOf(_rows.at(from).entity) != order.at(target)) {
            ++from;
        }
        // For a move upwards, the destination Qt expects equals the row's final index.
        beginMoveRows({}, from, from, {}, target);
        _rows.move(from, target);
        endMoveRows();
    }
}

void EntityListModel::insertRowsFrom(const QList<Row> &wanted, const QSet<qint64> &kept) {
    // The kept rows are in their final order now, so rows before i already match.
    for (int i = 0; i < wanted.size();) {
        if (kept.contains(idOf(wanted.at(i).entity))) {
            ++i;
            continue;
        }
        // Neighbouring new rows share one insertion. With 9,1,8,7,2 wanted and 1 and 2 kept, index
        // 0 is inserted first, then indexes 2 to 3.
        int end = i + 1;
        while (end < wanted.size() && !kept.contains(idOf(wanted.at(end).entity))) {
            ++end;
        }
        beginInsertRows({}, i, end - 1);
        for (int k = i; k < end; ++k) {
            _rows.insert(k, wanted.at(k));
        }
        endInsertRows();
        i = end;
    }
}

void EntityListModel::updateChangedRows(const QList<Row> &wanted) {
    for (int i = 0; i < _rows.size(); ++i) {
        Row &row = _rows[i];
        // Both lists now have the same length and the same id at each index, so comparing by
        // position is enough.
        const Row &fresh = wanted.at(i);
        QList<int> roles;
        for (int slot = 0; slot < row.values.size(); ++slot) {
            if (row.values.at(slot) != fresh.values.at(slot)) {
                roles.append(EntityIdRole + slot);
            }
        }
        // The newest record is kept even when it looks the same: paging reads its values.
        row = fresh;
        if (!roles.isEmpty()) {
            if (roles.contains(MainTextRole)) {
                // data() answers DisplayRole with the main text, so both change together.
                roles.append(Qt::DisplayRole);
            }
            emit dataChanged(index(i), index(i), roles);
        }
    }
}

void EntityListModel::scrolled(qreal remainingDistance) {
    if (remainingDistance > pagingDistance) {
        return;
    }
    if (!_source.lastItemHandler || _loading || _atEnd || _rows.isEmpty()) {
        return;
    }
    // Set before the fetch starts, so that further scroll calls return early and a fetch that ends
    // at once can still clear it.
    setLoading(true);
    startDetached(fetchOlder(), QStringLiteral("fetching older items"));
}

QCoro::Task<> EntityListModel::fetchOlder() {
    // The model may be destroyed while the fetch is suspended. After the co_await only locals are
    // used until this pointer has been checked.
    const QPointer<EntityListModel> self(this);
    // Copies: the source may be replaced while the fetch runs.
    const auto fetch = _source.lastItemHandler;
    const auto countSource = _source.count;
    const ListEntityPtr last = _rows.last().entity;
    // Stays true when the fetch fails or throws, so scrolling does not repeat it until an update
    // event or a new source clears atEnd.
    bool reachedEnd = true;
    try {
        const int before = countSource ? countSource() : 0;
        const Response response = co_await fetch(last);
        if (!response.success()) {
            qDebug() << "could not fetch older items:" << response.errorCode();
        } else {
            const int after = countSource ? countSource() : 0;
            // Growing from 40 to 60 entities means there may be more; 40 and still 40 means the
            // end. Without a count source both are 0, which also ends paging.
            reachedEnd = after == 0 || after == before;
        }
    } catch (const std::exception &error) {
        qDebug() << "could not fetch older items:" << error.what();
    }
    if (!self) {
        co_return;
    }
    // Set before loading is cleared, so a scroll call made in response to loadingChanged already
    // sees the end.
    setAtEnd(reachedEnd);
    setLoading(false);
}

void EntityListModel::activate(int row) {
    // A row out of range gives null and the tap is ignored.
    const ListEntityPtr entity = entityAt(row);
    if (entity && _source.itemHandler) {
        _source.itemHandler(entity);
    }
}

void EntityListModel::setLoading(bool loading) {
    if (loading != _loading) {
        _loading = loading;
        emit loadingChanged();
    }
}

void EntityListModel::setAtEnd(bool atEnd) {
    if (atEnd != _atEnd) {
        _atEnd = atEnd;
        emit atEndChanged();
    }
}
