#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// The outcome of one call to the service. Failures of a call are not exceptions: they come back as
// a code, and callers test `success`.
class Response {
public:
    static constexpr int successCode = 0;
    static constexpr int sessionNotAcceptedCode = 1012;
    static constexpr int credentialsRefusedCode = 1113;
    static constexpr int noAnswerCode = 9998;
    static constexpr int genericFailureCode = 9999;

    // A response without an answer: the generic failure code, or the code given.
    Response() = default;
    explicit Response(int errorCode)
        : _errorCode(errorCode) {}

    // A response built from the answer's text; the code comes from "status"."code".
    // Throws MalformedResponseError when the text is not a JSON object with an integer code.
    static Response fromJson(const QString &jsonResponse);
    // The same from the answer's raw bytes, which must be valid UTF-8.
    static Response fromBody(const QByteArray &body);

    int errorCode() const { return _errorCode; }
    const std::optional<QJsonObject> &jsonData() const { return _jsonData; }
    bool success() const { return _errorCode == successCode; }

    // The value under a top-level key; nothing when there is no answer or no such key.
    std::optional<QJsonValue> getElement(const QString &key) const;
    // The service's time of the answer as text, kept by the stores as their last-fetch time:
    // an integer as its decimal digits, "null" when the key is missing, nothing without an answer.
    std::optional<QString> getRequestTimestamp() const;

private:
    static Response fromUtf8Json(const QByteArray &utf8);

    int _errorCode = genericFailureCode;
    std::optional<QJsonObject> _jsonData;
};
