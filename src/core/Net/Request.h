#pragma once

#include "Net/ArrayParamText.h"
#include "Net/RequestMethod.h"
#include "Net/RequestParams.h"
#include "Net/Response.h"
#include "Net/ServiceConfiguration.h"

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QString>
#include <optional>
#include <qcoro/qcorotask.h>
#include <utility>

class QNetworkAccessManager;

// One call to the service's HTTPS API. A request is built, sent once and dropped.
//
//   Request request(QStringLiteral("/login"), RequestMethod::post);
//   request.setParam(QStringLiteral("username"), name);
//   const Response response = co_await request.send();
//
// Lost connections and timeouts come back as code 9998. A malformed answer throws
// MalformedResponseError, and an answer larger than the call's limit (AnswerLimits) throws
// AnswerTooLargeError as soon as it shows, without reading further; other client failures (a TLS
// handshake with an untrusted certificate) throw HttpClientError.
class Request {
public:
    // What goes on the wire, built before sending.
    struct Prepared {
        QNetworkRequest networkRequest;
        RequestMethod method = RequestMethod::get;
        QByteArray body; // empty for get and delete
        // Never sent again by the transport on its own (see OneShotBody).
        bool sendOnce = false;
    };

    explicit Request(QString path, RequestMethod requestMethod = RequestMethod::get,
                     std::optional<QString> sessionId = std::nullopt);

    const QString &path() const { return _path; }
    RequestMethod requestMethod() const { return _requestMethod; }
    const std::optional<QString> &sessionId() const { return _sessionId; }
    const RequestParams &params() const { return _params; }

    // A later value for the same key replaces the earlier one and keeps the key's first position.
    void setParam(const QString &key, std::optional<QString> value);

    // One parameter per element, named userIDs[0], userIDs[1], ...; a record is sent as its id.
    template <typename Range> void setArrayParam(const Range &elements) {
        qsizetype index = 0;
        for (const auto &element : elements)
            setParam(QStringLiteral("userIDs[%1]").arg(index++), arrayParamText(element));
    }

    // A header of this call alone, beside the ones every call carries.
    void setHeader(const QByteArray &name, const QByteArray &value) { _headers.append({name, value}); }
    // The transport must not repeat this call by itself: whoever sends it settles a lost answer.
    void setSendOnce() { _sendOnce = true; }

    // The parameters as sent: "markupMode" is "none", in place if it was set, else added last.
    RequestParams getSignedParams() const;

    // The URL, headers and body of this request.
    Prepared prepare() const;

    // Sends the request. The request object may go away once this returns: the task keeps what it
    // needs.
    QCoro::Task<Response> send() const;

    static const QString &getCSRFToken();

    // Process-wide settings: the service to talk to, and from now on the configured connection
    // timeout for every request. Both are called at start-up.
    static void configure(const ServiceConfiguration &configuration);
    static const ServiceConfiguration &configuration();
    static void setConnectionTimeout();

    // The one HTTP client of the process.
    static QNetworkAccessManager &networkAccessManager();

private:
    static QCoro::Task<Response> sendPrepared(Prepared prepared, QString path);

    QString _path;
    RequestMethod _requestMethod;
    std::optional<QString> _sessionId;
    RequestParams _params;
    QList<std::pair<QByteArray, QByteArray>> _headers;
    bool _sendOnce = false;
};
