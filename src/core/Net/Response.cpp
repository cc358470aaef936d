#include "Net/Response.h"

#include "Net/RequestErrors.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <limits>

namespace {

// Qt's reader keeps whole numbers as integers, but a fraction must not pass as a code.
std::optional<qint64> integerOf(const QJsonValue &value) {
    if (!value.isDouble())
        return std::nullopt;
    const qint64 first = value.toInteger(0);
    if (first != value.toInteger(1))
        return std::nullopt;
    return first;
}

QString textForm(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double:
        if (const auto integer = integerOf(value))
            return QString::number(*integer);
        return QString::number(value.toDouble(), 'g', std::numeric_limits<double>::max_digits10);
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("null");
}

} // namespace

Response Response::fromJson(const QString &jsonResponse) {
    return fromUtf8Json(jsonResponse.toUtf8());
}

Response Response::fromBody(const QByteArray &body) {
    // Checked in place: decoding a large answer into a text only to throw it away took twice the
    // answer's size in memory. A sequence cut off at the end is an error too.
    if (!body.isValidUtf8())
        throw MalformedResponseError(QStringLiteral("the answer is not valid UTF-8"));
    // The bytes are valid UTF-8, so the parser can read them directly.
    return fromUtf8Json(body);
}

Response Response::fromUtf8Json(const QByteArray &utf8) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw MalformedResponseError(QStringLiteral("the answer is not valid JSON: %1 at offset %2")
                                         .arg(parseError.errorString())
                                         .arg(parseError.offset));
    if (!document.isObject())
        throw MalformedResponseError(QStringLiteral("the answer is not a JSON object"));

    QJsonObject object = document.object();
    const auto code =
        integerOf(object.value(QLatin1String("status")).toObject().value(QLatin1String("code")));
    if (!code || *code < std::numeric_limits<int>::min() || *code > std::numeric_limits<int>::max())
        throw MalformedResponseError(QStringLiteral("the answer has no integer status.code"));

    Response response(static_cast<int>(*code));
    response._jsonData = std::move(object);
    return response;
}

std::optional<QJsonValue> Response::getElement(const QString &key) const {
    if (!_jsonData)
        return std::nullopt;
    const auto found = _jsonData->constFind(key);
    if (found == _jsonData->constEnd())
        return std::nullopt;
    return *found;
}

std::optional<QString> Response::getRequestTimestamp() const {
    if (!_jsonData)
        return std::nullopt;
    return textForm(_jsonData->value(QLatin1String("requestTimestamp")));
}
