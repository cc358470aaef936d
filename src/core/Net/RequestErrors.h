#pragma once

#include <QNetworkReply>
#include <QString>
#include <stdexcept>

// Errors that `Request::send` passes to its caller instead of folding them into a result code.
class RequestError : public std::runtime_error {
public:
    explicit RequestError(const QString &message)
        : std::runtime_error(message.toStdString()) {}
};

// The answer arrived but is not what every answer of the service must be: UTF-8 text holding a
// JSON object with an integer "status"."code".
class MalformedResponseError : public RequestError {
public:
    using RequestError::RequestError;
};

// The answer was larger than its call may read: the reply was ended as soon as that showed.
class AnswerTooLargeError : public RequestError {
public:
    using RequestError::RequestError;
};

// The HTTP client failed in a way other than a lost connection or a timeout, for example a TLS
// handshake with a certificate that is not trusted.
class HttpClientError : public RequestError {
public:
    HttpClientError(QNetworkReply::NetworkError code, const QString &message)
        : RequestError(message)
        , _code(code) {}
    QNetworkReply::NetworkError code() const { return _code; }

private:
    QNetworkReply::NetworkError _code;
};
