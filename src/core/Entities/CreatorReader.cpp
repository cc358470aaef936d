/*
 * Turns a record's creator value into id, picture and user; an absent key gives an empty result
 * silently, a value that is not an object logs a warning first.
 */
#include "Entities/CreatorReader.h"

#include "Logging/LogCategories.h"

CreatorInfo readCreator(const JsonReader &reader) {
    const QString key = QStringLiteral("creator");
    if (!reader.has(key)) {
        return {};
    }
    const QJsonValue value = reader.value(key);
    if (!value.isObject()) {
        qCWarning(lcStore).noquote() << "could not read creator: found" << JsonReader::typeName(value);
        return {};
    }
    UserPtr user = readUser(value.toObject());
    if (!user) {
        return {};
    }
    return {user->id(), user->imageURL(), user};
}
