/*
 * Fills a user from a service JSON object; the constructor and later re-reads share one routine.
 * readUser wraps construction and turns a parse error into a logged null, while direct callers of
 * the constructor get the exception.
 */
#include "Entities/User.h"

#include "Entities/EntityTime.h"
#include "Logging/LogCategories.h"
#include "Json/JsonReader.h"

User::User(const QJsonObject &json) {
    User::initWithJSONData(json);
}

void User::initWithJSONData(const QJsonObject &json) {
    const JsonReader reader(json);
    _id = reader.requiredInteger(QStringLiteral("id"));
    _displayName = reader.textOr(QStringLiteral("displayName"), QString());
    // Other kinds of value are ignored here, but a fractional timestamp is an error.
    if (reader.isNumber(QStringLiteral("lastOnlineTimestamp"))) {
        // When the field is not a number the stored time stays, so reading a user again without it
        // keeps the earlier value.
        _lastOnlineSeconds = reader.optionalPositiveInteger(QStringLiteral("lastOnlineTimestamp"));
    }
    _imageURL = reader.optionalText(QStringLiteral("imageURL"));
    _accountDeleted = reader.value(QStringLiteral("status")).toString() == QLatin1String("offline");
}

UserPtr readUser(const QJsonObject &json) {
    try {
        return std::make_shared<User>(json);
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "could not read user:" << error.what();
        return nullptr;
    }
}
