/*
 * Builds the error text from key and problem, and rebuilds it with a longer key as the error
 * passes outwards through enclosing objects.
 */
#include "Json/JsonParseError.h"

JsonParseError::JsonParseError(const QString &key, const QString &problem)
    : std::runtime_error(QStringLiteral("\"%1\": %2").arg(key, problem).toStdString())
    , _key(key)
    , _problem(problem) {}

JsonParseError JsonParseError::inside(const QString &parentKey) const {
    // Under "users", "[2]" becomes "users[2]" and "id" becomes "users.id".
    const QString joined = _key.startsWith(u'[') ? parentKey + _key : parentKey + u'.' + _key;
    return JsonParseError(joined, _problem);
}
