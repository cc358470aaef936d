/*
 * Keeps the parameters in a list in first-set order, with a hash from key to list index for
 * lookups.
 */
#include "Net/RequestParams.h"

void RequestParams::set(const QString &key, std::optional<QString> value) {
    const auto existing = _indexByKey.constFind(key);
    if (existing != _indexByKey.cend()) {
        _entries[*existing].value = std::move(value);
        return;
    }
    // The size before the append is the new entry's index, so the insert comes first.
    _indexByKey.insert(key, _entries.size());
    _entries.append(Entry{key, std::move(value)});
}

std::optional<std::optional<QString>> RequestParams::find(const QString &key) const {
    const auto existing = _indexByKey.constFind(key);
    if (existing == _indexByKey.cend())
        return std::nullopt;
    return _entries[*existing].value;
}
