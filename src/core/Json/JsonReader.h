#pragma once

#include "Json/JsonParseError.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>

// Typed access to one JSON object of the service. Every getter enforces the type a record needs and
// throws JsonParseError naming the key when the value has another type, so records read their keys
// without checking types by hand.
//
// Naming: "optional" getters accept a missing key and null; "required" ones accept neither.
// Integers: Qt keeps 1.0 and 1e2 as the integer they denote, so only fractions (1.5) and numbers
// beyond 64 bits are rejected.
class JsonReader {
public:
    explicit JsonReader(const QJsonObject &object)
        : _object(object) {}

    const QJsonObject &object() const { return _object; }
    QJsonValue value(const QString &key) const { return _object.value(key); }

    // Present with a value other than null.
    bool has(const QString &key) const;
    bool isNumber(const QString &key) const { return _object.value(key).isDouble(); }

    qint64 requiredInteger(const QString &key) const;
    std::optional<qint64> optionalInteger(const QString &key) const;
    // Missing, null and numbers of 0 or less give none; a positive number must be an integer;
    // any other type is an error.
    std::optional<qint64> optionalPositiveInteger(const QString &key) const;

    std::optional<QString> optionalText(const QString &key) const;
    QString textOr(const QString &key, const QString &fallback) const;

    std::optional<bool> optionalBool(const QString &key) const;

    std::optional<QJsonObject> optionalObject(const QString &key) const;
    std::optional<QJsonArray> optionalArray(const QString &key) const;

    // Reads the key through its text form: the number 7 and the text "7" both give 7; anything that
    // is not a whole number in that form (1.5, "x", true, an object) gives none. Never throws.
    std::optional<qint64> integerFromText(const QString &key) const;

    // True when the value is the integer `expected` or the text of it ("1" for 1). Never throws.
    bool isIntegerOrTextOf(const QString &key, qint64 expected) const;

    // Builds a record of type T from the object under key (none when missing or null). A value that
    // is not an object, or a record that fails, throws with the key path.
    template <typename T> std::shared_ptr<T> optionalRecord(const QString &key) const {
        const std::optional<QJsonObject> nested = optionalObject(key);
        if (!nested) {
            return nullptr;
        }
        try {
            return std::make_shared<T>(*nested);
        } catch (const JsonParseError &error) {
            throw error.inside(key);
        }
    }

    // The element at index of an array found under key, which must be an object.
    static QJsonObject objectAt(const QJsonArray &array, qsizetype index, const QString &key);

    // The JSON type of a value in words, for error messages.
    static QString typeName(const QJsonValue &value);

private:
    // The value under key unless it is missing or null.
    std::optional<QJsonValue> present(const QString &key) const;

    QJsonObject _object;
};
