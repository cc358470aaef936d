#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// An ordered map from parameter name to an optional value. The order is the order in which each
// key was first set: setting a key again replaces its value but keeps its position, because the
// service signs and reads the parameters in the order the client sent them.
class RequestParams {
public:
    struct Entry {
        QString key;
        std::optional<QString> value;
    };

    void set(const QString &key, std::optional<QString> value);
    bool contains(const QString &key) const { return _indexByKey.contains(key); }
    // The value of a key; nullopt when the key is not set (a set key may still hold no value).
    std::optional<std::optional<QString>> find(const QString &key) const;
    const QList<Entry> &entries() const { return _entries; }
    qsizetype size() const { return _entries.size(); }
    bool isEmpty() const { return _entries.isEmpty(); }

private:
    QList<Entry> _entries;
    QHash<QString, qsizetype> _indexByKey;
};
