/*
 * Brings a list of keyed rows to a wanted state and tells views about the difference. A full
 * update removes the rows that are gone, reorders the kept ones, inserts the new ones and then
 * refreshes changed ones; each step relies on the result of the one before. Role values are cached
 * in the row when a view first reads it, and a refresh compares them with fresh ones to find the
 * roles to announce.
 */
#include "KeyedRowsModel.h"

namespace {
// How many single-row moves turn `current` into `order` (both hold the same keys).
int movesNeeded(QList<qint64> current, const QList<qint64> &order) {
    // Simulates moveRowsInto on a copy. Rows are only pulled forward, so 1,2,3 to 3,1,2 costs one
    // move but 1,2,3 to 2,3,1 costs two.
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

KeyedRowsModel::KeyedRowsModel(int firstRole, int displayRole, QObject *parent)
    : QAbstractListModel(parent)
    , _firstRole(firstRole)
    , _displayRole(displayRole) {}

int KeyedRowsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(_rows.size());
}

QVariant KeyedRowsModel::data(const QModelIndex &index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Row &row = _rows.at(index.row());
    if (role == Qt::DisplayRole) {
        role = _displayRole;
    }
    // The cache is mutable, so this const read can fill it.
    if (row.values.isEmpty()) {
        row.values = formatRow(row);
    }
    const int slot = role - _firstRole;
    if (slot < 0 || slot >= row.values.size()) {
        return {};
    }
    return row.values.at(slot);
}

ListEntityPtr KeyedRowsModel::entityAt(int row) const {
    if (row < 0 || row >= _rows.size()) {
        return nullptr;
    }
    return _rows.at(row).entity;
}

void KeyedRowsModel::insertRowsAt(int at, const QList<Row> &rows) {
    if (rows.isEmpty()) {
        return;
    }
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    // Opens the gap with blank rows and fills it before endInsertRows, when views may start
    // reading.
    _rows.insert(at, rows.size(), Row());
    std::copy(rows.begin(), rows.end(), _rows.begin() + at);
    endInsertRows();
    emit countChanged();
}

void KeyedRowsModel::removeRowsAt(int first, int count) {
    if (count <= 0) {
        return;
    }
    beginRemoveRows({}, first, first + count - 1);
    _rows.remove(first, count);
    endRemoveRows();
    emit countChanged();
}

void KeyedRowsModel::refreshRow(int row, ListEntityPtr entity) {
    Row &target = _rows[row];
    target.entity = std::move(entity);
    if (target.values.isEmpty()) {
        return;
    }
    const QVector<QVariant> fresh = formatRow(target);
    QList<int> roles;
    for (int slot = 0; slot < fresh.size(); ++slot) {
        if (slot >= target.values.size() || target.values.at(slot) != fresh.at(slot)) {
            roles.append(_firstRole + slot);
        }
    }
    target.values = fresh;
    if (!roles.isEmpty()) {
        // Views may read the same value as Qt::DisplayRole, so a change is announced under both
        // roles.
        if (roles.contains(_displayRole)) {
            roles.append(Qt::DisplayRole);
        }
        emit dataChanged(index(row), index(row), roles);
    }
}

void KeyedRowsModel::resetRows(QList<Row> rows) {
    const int before = count();
    beginResetModel();
    _rows = std::move(rows);
    endResetModel();
    if (count() != before) {
        emit countChanged();
    }
}

void KeyedRowsModel::applyRows(QList<Row> wanted, const QSet<qint64> &changed, bool anyRowMayHaveChanged) {
    // Keys in `wanted` must be unique: a kept key listed twice would make keptOrder longer than
    // the rows it is matched against.
    QSet<qint64> wantedKeys;
    wantedKeys.reserve(wanted.size());
    QList<qint64> wantedOrder;
    wantedOrder.reserve(wanted.size());
    for (const Row &row : std::as_const(wanted)) {
        wantedKeys.insert(row.key);
        wantedOrder.append(row.key);
    }
    removeRowsMissingFrom(wantedKeys);

    QList<qint64> current;
    current.reserve(_rows.size());
    for (const Row &row : std::as_const(_rows)) {
        current.append(row.key);
    }
    const QSet<qint64> kept(current.begin(), current.end());
    QList<qint64> keptOrder;
    keptOrder.reserve(kept.size());
    for (qint64 key : std::as_const(wantedOrder)) {
        if (kept.contains(key)) {
            keptOrder.append(key);
        }
    }
    // A few rows that moved (a chat with a new message goes to the top) are moved; a list that was
    // reordered throughout is cheaper to show anew.
    if (movesNeeded(current, keptOrder) > std::max<qsizetype>(8, keptOrder.size() / 4)) {
        // With 20 kept rows the limit is 8 moves, with 100 it is 25; one more resets. Values
        // cached in the old rows go with them.
        resetRows(std::move(wanted));
        return;
    }
    moveRowsInto(keptOrder);
    insertMissingRows(wanted, kept);
    // Both lists now hold the same keys in the same order, so one index pairs them.
    for (int i = 0; i < _rows.size(); ++i) {
        const Row &fresh = wanted.at(i);
        if (anyRowMayHaveChanged || changed.contains(fresh.key) || _rows.at(i).entity != fresh.entity) {
            refreshRow(i, fresh.entity);
        }
    }
}

void KeyedRowsModel::removeRowsMissingFrom(const QSet<qint64> &wanted) {
    // Runs from the end so that a removal never shifts rows still to be checked. With A, B, C, D
    // and only A and D wanted, B and C go in one call: first 1, count 2.
    for (int i = int(_rows.size()) - 1; i >= 0;) {
        if (wanted.contains(_rows.at(i).key)) {
            --i;
            continue;
        }
        const int last = i;
        while (i >= 0 && !wanted.contains(_rows.at(i).key)) {
            --i;
        }
        removeRowsAt(i + 1, last - i);
    }
}

void KeyedRowsModel::moveRowsInto(const QList<qint64> &order) {
    for (int target = 0; target < order.size(); ++target) {
        if (_rows.at(target).key == order.at(target)) {
            continue;
        }
        // Rows before target are settled, so the search starts behind it. It has no end check:
        // every key in `order` must be among the rows.
        int from = target + 1;
        while (_rows.at(from).key != order.at(target)) {
            ++from;
        }
        // The destination is the row to insert before. As from is always greater than target, it
        // equals the final index that QList::move takes.
        beginMoveRows({}, from, from, {}, target);
        _rows.move(from, target);
        endMoveRows();
    }
}

void KeyedRowsModel::insertMissingRows(const QList<Row> &wanted, const QSet<qint64> &kept) {
    // The kept rows are in their final order now, so rows before i already match.
    for (int i = 0; i < wanted.size();) {
        if (kept.contains(wanted.at(i).key)) {
            ++i;
            continue;
        }
        // Neighbouring new rows go in as one insert: for A, X, Y, B with A and B kept, two rows at
        // 1.
        int end = i + 1;
        while (end < wanted.size() && !kept.contains(wanted.at(end).key)) {
            ++end;
        }
        insertRowsAt(i, wanted.mid(i, end - i));
        i = end;
    }
}
