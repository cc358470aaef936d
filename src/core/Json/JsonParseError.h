#pragma once

#include <QString>
#include <stdexcept>

// A JSON value from the service that a record cannot accept. The message names the key (with the
// keys of the enclosing objects, as in "lastMessage.id") and the kind of value found, never the value
// itself: values may be message texts, which must not reach the log.
class JsonParseError : public std::runtime_error {
public:
    JsonParseError(const QString &key, const QString &problem);

    const QString &key() const { return _key; }
    const QString &problem() const { return _problem; }

    // The same error seen from the object that holds the failing one under parentKey.
    JsonParseError inside(const QString &parentKey) const;

private:
    QString _key;
    QString _problem;
};
