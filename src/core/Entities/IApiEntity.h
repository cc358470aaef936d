#pragma once

#include <QJsonObject>

// A record filled from one JSON object of the service. initWithJSONData throws JsonParseError when a
// value has the wrong type; the caller that parses records catches it, logs it and drops the record.
class IApiEntity {
public:
    virtual ~IApiEntity() = default;

    virtual void initWithJSONData(const QJsonObject &json) = 0;
};
