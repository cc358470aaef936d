#pragma once

#include <QString>
#include <concepts>
#include <type_traits>

// The text that `Request::setArrayParam` sends for one element of a list: the id of a record,
// the element itself when it is a text, and otherwise its text form. Records are recognised by
// shape (an `id` field or an `id()` method) so that any list entity can be passed, by value or
// through a pointer.
template <typename T>
concept HasIdField = requires(const T &element) {
    { element.id } -> std::convertible_to<qint64>;
};

template <typename T>
concept HasIdMethod = requires(const T &element) {
    { element.id() } -> std::convertible_to<qint64>;
};

template <typename T>
concept PointerLike = !HasIdField<T> && !HasIdMethod<T> && requires(const T &element) {
    *element;
    static_cast<bool>(element);
};

inline QString arrayParamText(const QString &text) {
    return text;
}
inline QString arrayParamText(const char *text) {
    return QString::fromUtf8(text);
}

template <std::integral T> QString arrayParamText(T number) {
    return QString::number(number);
}

template <std::floating_point T> QString arrayParamText(T number) {
    return QString::number(number);
}

template <HasIdField T> QString arrayParamText(const T &entity) {
    return QString::number(static_cast<qint64>(entity.id));
}

template <HasIdMethod T> QString arrayParamText(const T &entity) {
    return QString::number(static_cast<qint64>(entity.id()));
}

template <PointerLike T> QString arrayParamText(const T &pointer) {
    if (!pointer)
        return QStringLiteral("null");
    return arrayParamText(*pointer);
}
