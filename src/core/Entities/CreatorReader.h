#pragma once

#include "Json/JsonReader.h"

#include "Entities/User.h"

// The creator of an event or a notification: the record keeps its id and picture, and hands the
// user on to the store that reads the record. A creator that cannot be read leaves all three unset
// without failing the record.
struct CreatorInfo {
    std::optional<qint64> id;
    std::optional<QString> imageURL;
    UserPtr user;
};

CreatorInfo readCreator(const JsonReader &reader);
