#pragma once

#include "Entities/IListEntity.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QVector>

#include <memory>

using ListEntityPtr = std::shared_ptr<IListEntity>;

// The shared base of the list models: rows identified by a key (an entity id, or a synthetic key
// such as a day for a date label) whose role values are formatted only when a view first asks for
// them and kept until the row changes. Changes reach views as inserts, removals, moves and
// dataChanged for the single rows and roles that changed, never as a reset of an unchanged list.
//
// A subclass formats one row (`formatRow`, the values of its roles from `firstRole` on) and decides
// which rows there are, either all at once (`applyRows`, which works out the difference) or row by
// row (`insertRowsAt`, `removeRowsAt`, `refreshRow`).
class KeyedRowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    struct Row {
        qint64 key = 0;
        ListEntityPtr entity;
        // The role values; empty until a view asks for them.
        mutable QVector<QVariant> values;
    };

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    int count() const { return int(_rows.size()); }
    ListEntityPtr entityAt(int row) const;

signals:
    void countChanged();

protected:
    // `firstRole`: the role of the first value formatRow gives; `displayRole` answers Qt::DisplayRole.
    KeyedRowsModel(int firstRole, int displayRole, QObject *parent);

    virtual QVector<QVariant> formatRow(const Row &row) const = 0;

    const QList<Row> &rows() const { return _rows; }

    // Makes the rows those of `wanted`, in that order. A row that stays is formatted again when its
    // entity is another object than before, when `changed` names its key, or for every row when
    // `anyRowMayHaveChanged` is set (an entity changed in place that nobody named).
    void applyRows(QList<Row> wanted, const QSet<qint64> &changed, bool anyRowMayHaveChanged);
    void insertRowsAt(int at, const QList<Row> &rows);
    void removeRowsAt(int first, int count);
    // The row's entity is new or changed in place. A view that has seen the row is told which roles
    // differ; one that has not will format it when it asks.
    void refreshRow(int row, ListEntityPtr entity);
    void resetRows(QList<Row> rows);

private:
    void moveRowsInto(const QList<qint64> &order);
    void insertMissingRows(const QList<Row> &wanted, const QSet<qint64> &kept);
    void removeRowsMissingFrom(const QSet<qint64> &wanted);

    const int _firstRole;
    const int _displayRole;
    QList<Row> _rows;
};
