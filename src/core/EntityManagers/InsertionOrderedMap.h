#pragma once

#include <QHash>
#include <QList>

// A map from id to value that hands its values back in the order their ids were first inserted.
// Inserting a known id replaces the value in place. Screens rely on the order, for example to show
// reactions in the order they were given.
template <typename V> class InsertionOrderedMap {
public:
    bool contains(qint64 id) const { return _values.contains(id); }
    V value(qint64 id) const { return _values.value(id); }
    qsizetype size() const { return _order.size(); }
    bool isEmpty() const { return _order.isEmpty(); }

    void insert(qint64 id, V value) {
        if (!_values.contains(id)) {
            _order.append(id);
        }
        _values.insert(id, std::move(value));
    }

    bool remove(qint64 id) {
        if (!_values.remove(id)) {
            return false;
        }
        _order.removeOne(id);
        return true;
    }

    void clear() {
        _values.clear();
        _order.clear();
    }

    const QList<qint64> &keys() const { return _order; }

    QList<V> values() const {
        QList<V> ordered;
        ordered.reserve(_order.size());
        for (qint64 id : _order) {
            ordered.append(_values.value(id));
        }
        return ordered;
    }

private:
    QHash<qint64, V> _values;
    QList<qint64> _order;
};
