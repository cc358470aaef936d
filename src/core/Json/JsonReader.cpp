/*
 * Reads typed values out of a JSON object and turns a value of the wrong kind into a
 * JsonParseError that names the key and the kind found. The optional readers share one pattern:
 * present() filters out missing and null values, then the type is checked before converting,
 * because Qt's own conversions would silently give a default. Two lenient readers, for integers
 * that may arrive as text, report a mismatch in their result instead of throwing.
 */
#include "Json/JsonReader.h"

#include <limits>

namespace {

// toInteger() answers its fallback both for a fraction and for the fallback itself, so a whole
// number is recognised by getting the same answer with two different fallbacks.
std::optional<qint64> wholeNumber(const QJsonValue &value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    // 7 gives 7 both times and is accepted; 2.5 gives the smallest and then the largest value,
    // which differ, so it is refused.
    const qint64 low = value.toInteger(std::numeric_limits<qint64>::min());
    const qint64 high = value.toInteger(std::numeric_limits<qint64>::max());
    if (low != high) {
        return std::nullopt;
    }
    return low;
}

JsonParseError wrongType(const QString &key, const QString &expected, const QJsonValue &found) {
    return JsonParseError(key,
                          QStringLiteral("expected %1, found %2").arg(expected, JsonReader::typeName(found)));
}

qint64 integerOrThrow(const QString &key, const QJsonValue &value) {
    if (const std::optional<qint64> number = wholeNumber(value)) {
        return *number;
    }
    throw wrongType(key, QStringLiteral("an integer"), value);
}

} // namespace

// One lookup per key: with thousands of records a fetch spends much of its time finding keys.
std::optional<QJsonValue> JsonReader::present(const QString &key) const {
    // A null counts as missing, so the optional readers give none for it instead of a type error.
    QJsonValue value = _object.value(key);
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    return value;
}

bool JsonReader::has(const QString &key) const {
    return present(key).has_value();
}

// Skips present(), so a missing key and a null both throw, described as "nothing" and "null".
qint64 JsonReader::requiredInteger(const QString &key) const {
    return integerOrThrow(key, _object.value(key));
}

std::optional<qint64> JsonReader::optionalInteger(const QString &key) const {
    const std::optional<QJsonValue> found = present(key);
    if (!found) {
        return std::nullopt;
    }
    return integerOrThrow(key, *found);
}

// Zero and negative numbers count as absent, which suits ids where such a value refers to nothing.
std::optional<qint64> JsonReader::optionalPositiveInteger(const QString &key) const {
    const std::optional<QJsonValue> found = present(key);
    if (!found) {
        return std::nullopt;
    }
    const QJsonValue &value = *found;
    if (!value.isDouble()) {
        throw wrongType(key, QStringLiteral("a number"), value);
    }
    // Tested before the check for a whole number: -0.5 gives none, whereas 0.5 goes on and throws.
    if (value.toDouble() <= 0) {
        return std::nullopt;
    }
    return integerOrThrow(key, value);
}

std::optional<QString> JsonReader::optionalText(const QString &key) const {
    const std::optional<QJsonValue> found = present(key);
    if (!found) {
        return std::nullopt;
    }
    const QJsonValue &value = *found;
    if (!value.isString()) {
        throw wrongType(key, QStringLiteral("a text"), value);
    }
    return value.toString();
}

// The fallback covers a missing or null value; one of another type still throws.
QString JsonReader::textOr(const QString &key, const QString &fallback) const {
    return optionalText(key).value_or(fallback);
}

std::optional<bool> JsonReader::optionalBool(const QString &key) const {
    const std::optional<QJsonValue> found = present(key);
    if (!found) {
        return std::nullopt;
    }
    const QJsonValue &value = *found;
    if (!value.isBool()) {
        throw wrongType(key, QStringLiteral("a boolean"), value);
    }
    return value.toBool();
}

std::optional<QJsonObject> JsonReader::optionalObject(const QString &key) const {
    const std::optional<QJsonValue> found = present(key);
    if (!found) {
        return std::nullopt;
    }
    const QJsonValue &value = *found;
    if (!value.isObject()) {
        throw wrongType(key, QStringLiteral("an object"), value);
    }
    return value.toObject();
}

std::optional<QJsonArray> JsonReader::optionalArray(const QString &key) const {
    const std::optional<QJsonValue> found = present(key);
    if (!found) {
        return std::nullopt;
    }
    const QJsonValue &value = *found;
    if (!value.isArray()) {
        throw wrongType(key, QStringLiteral("a list"), value);
    }
    return value.toArray();
}

// Accepts 42 as well as " 42 ". A fraction, a text such as "4x", a number too large for qint64 or
// a value of another type gives none, without an error.
std::optional<qint64> JsonReader::integerFromText(const QString &key) const {
    const QJsonValue value = _object.value(key);
    if (value.isDouble()) {
        return wholeNumber(value);
    }
    if (value.isString()) {
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok, 10);
        if (ok) {
            return number;
        }
    }
    return std::nullopt;
}

bool JsonReader::isIntegerOrTextOf(const QString &key, qint64 expected) const {
    const QJsonValue value = _object.value(key);
    if (value.isString()) {
        // Compared as text, so the spelling must be exact: "7" matches 7, but "07" and " 7" do
        // not.
        return value.toString() == QString::number(expected);
    }
    // An empty optional is unequal to every number, so a missing key, a null or a fraction gives
    // false.
    return wholeNumber(value) == expected;
}

QJsonObject JsonReader::objectAt(const QJsonArray &array, qsizetype index, const QString &key) {
    // at() gives an undefined value for an index outside the array, so that case throws as well,
    // with "nothing" as the kind found.
    const QJsonValue element = array.at(index);
    if (!element.isObject()) {
        // The key names the position, as in "users[3]", so that the log shows which element
        // failed.
        throw wrongType(QStringLiteral("%1[%2]").arg(key).arg(index), QStringLiteral("an object"), element);
    }
    return element.toObject();
}

// Describes the kind of a value for error messages without revealing the value.
QString JsonReader::typeName(const QJsonValue &value) {
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        // Tells the two apart with the same test the integer readers use, so a refused 2.5 reads
        // "expected an integer, found a fractional number".
        return wholeNumber(value) ? QStringLiteral("an integer") : QStringLiteral("a fractional number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("a list");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}
