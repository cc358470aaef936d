/*
 * Reads from an answer where a capped increment stopped and writes that position into the next
 * request.
 */
#include "EntityManagers/IncrementContinuation.h"

#include "Logging/LogCategories.h"
#include "Json/JsonParseError.h"
#include "Json/JsonReader.h"

std::optional<IncrementContinuation> IncrementContinuation::of(const Response &response) {
    const std::optional<QJsonValue> complete = response.getElement(QStringLiteral("complete"));
    // Only an explicit false asks for another read. A missing field, a value that is not a
    // boolean, or true all end the sequence.
    if (!complete || !complete->isBool() || complete->toBool()) {
        return std::nullopt;
    }
    const JsonReader reader(*response.jsonData());
    try {
        return IncrementContinuation{reader.requiredInteger(QStringLiteral("continueAfterTimestamp")),
                                     reader.requiredInteger(QStringLiteral("continueAfterID"))};
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "an incomplete answer without its continuation:" << error.what();
        return std::nullopt;
    }
}

void IncrementContinuation::addTo(Request &request) const {
    // Both values go together: the id separates records that share a timestamp.
    request.setParam(QStringLiteral("continueAfterTimestamp"), QString::number(timestamp));
    request.setParam(QStringLiteral("continueAfterID"), QString::number(id));
}
