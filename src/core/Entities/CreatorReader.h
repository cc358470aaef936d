#pragma once

#include "Json/JsonReader.h"

// The creator of an event or a notification: the "creator" user object goes into the user
// directory, and the record keeps its id and picture. A creator the directory cannot read leaves
// both unset without failing the record.
struct CreatorInfo {
    std::optional<qint64> id;
    std::optional<QString> imageURL;
};

CreatorInfo readCreator(const JsonReader &reader);
