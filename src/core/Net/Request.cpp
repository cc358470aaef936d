#include "Net/Request.h"

#include "Logging/LogCategories.h"
#include "Net/AnswerLimits.h"
#include "Net/CsrfToken.h"
#include "Net/FormEncoding.h"
#include "Net/NetworkManagers.h"
#include "Net/OneShotBody.h"
#include "Net/ReplyDeadlines.h"
#include "Net/ReplySizeLimit.h"
#include "Net/RequestErrors.h"
#include "Net/TrustedCertificates.h"
#include "Platform/WorkerThreads.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

namespace {

const QString markupModeKey = QStringLiteral("markupMode");
const QString apiPrefix = QStringLiteral("/v3");

ServiceConfiguration &processConfiguration() {
    static ServiceConfiguration configuration;
    return configuration;
}

std::optional<std::chrono::milliseconds> &processConnectionTimeout() {
    static std::optional<std::chrono::milliseconds> timeout;
    return timeout;
}

bool usesBody(RequestMethod method) {
    return method == RequestMethod::post || method == RequestMethod::put;
}

// Failures of the connection itself: the service gave no answer. Everything else the client
// reports (a failed TLS handshake, a refused redirect) is an error of its own.
bool isConnectionFailure(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ContentReSendError: // a body sent once, on a connection that closed
        return true;
    default:
        return false;
    }
}

// The service's refusals of a moment, when the user's or everyone's budget of work is used up:
// like a lost connection, they end by themselves.
bool isTemporaryRefusal(const QVariant &httpStatus) {
    const int status = httpStatus.toInt();
    return status == 429 || status == 503;
}

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Answers up to this size are read where they arrive; reading one of them takes well under a
// millisecond, less than handing it to another thread.
constexpr qsizetype answerBytesReadInPlace = qsizetype{16} * 1024;

// Reading the answers of a full fetch takes tens of milliseconds: they are read on a worker
// thread so that the window keeps drawing, and the caller resumes on its own thread with the
// result or the error of the reading.
QCoro::Task<Response> readAnswer(QByteArray body) {
    if (body.size() <= answerBytesReadInPlace)
        co_return Response::fromBody(body);
    QFuture<Response> future = onWorkerThread([body = std::move(body)] { return Response::fromBody(body); });
    co_return co_await future;
}

QNetworkReply *issue(QNetworkAccessManager &manager, const Request::Prepared &prepared) {
    switch (prepared.method) {
    case RequestMethod::get:
        return manager.get(prepared.networkRequest);
    case RequestMethod::post:
        if (prepared.sendOnce) {
            // Unbuffered, or the manager would keep a copy it can send again.
            QNetworkRequest request = prepared.networkRequest;
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            auto *body = new OneShotBody(prepared.body);
            QNetworkReply *reply = manager.post(request, body);
            body->setParent(reply);
            return reply;
        }
        return manager.post(prepared.networkRequest, prepared.body);
    case RequestMethod::put:
        return manager.put(prepared.networkRequest, prepared.body);
    case RequestMethod::delete_:
        return manager.deleteResource(prepared.networkRequest);
    }
    Q_UNREACHABLE();
}

} // namespace

Request::Request(QString path, RequestMethod requestMethod, std::optional<QString> sessionId)
    : _path(std::move(path))
    , _requestMethod(requestMethod)
    , _sessionId(std::move(sessionId)) {}

void Request::setParam(const QString &key, std::optional<QString> value) {
    _params.set(key, std::move(value));
}

RequestParams Request::getSignedParams() const {
    RequestParams signedParams = _params;
    signedParams.set(markupModeKey, QStringLiteral("none"));
    return signedParams;
}

Request::Prepared Request::prepare() const {
    const ServiceConfiguration &config = configuration();
    const RequestParams signedParams = getSignedParams();

    QByteArray url = "https://" + config.serviceAddress.toUtf8() + apiPrefix.toUtf8() + _path.toUtf8();
    Prepared prepared;
    prepared.method = _requestMethod;
    prepared.sendOnce = _sendOnce;
    if (usesBody(_requestMethod))
        prepared.body = encodeBody(signedParams);
    else
        url += '?' + encodeQuery(signedParams);

    QNetworkRequest &request = prepared.networkRequest;
    request.setUrl(QUrl::fromEncoded(url, QUrl::StrictMode));
    const QByteArray token = getCSRFToken().toLatin1();
    request.setRawHeader("X-XSRF-TOKEN", token);
    if (_sessionId)
        request.setRawHeader("X-TV-SESSION", _sessionId->toUtf8());
    request.setRawHeader("X-TV-API-KEY", config.apiKey.toUtf8());
    request.setRawHeader("X-TV-TIMESTAMP", QByteArray::number(QDateTime::currentMSecsSinceEpoch() / 1000));
    request.setRawHeader("Cookie", "XSRF-TOKEN=" + token);
    for (const auto &[name, value] : _headers)
        request.setRawHeader(name, value);
    if (usesBody(_requestMethod)) {
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        request.setRawHeader("Content-Length", QByteArray::number(prepared.body.size()));
    }
    return prepared;
}

QCoro::Task<Response> Request::send() const {
    qCDebug(lcNet).noquote() << QStringLiteral("api call: ") + _path;
    return sendPrepared(prepare(), _path);
}

QCoro::Task<Response> Request::sendPrepared(Prepared prepared, QString path) {
    ReplySizeLimit::askForUncompressedAnswer(prepared.networkRequest);
    co_await TrustedCertificates::systemRootsRead();
    std::unique_ptr<QNetworkReply, DeleteLater> reply(issue(networkAccessManager(), prepared));
    const QPointer<ReplyDeadlines> deadlines =
        new ReplyDeadlines(reply.get(), processConnectionTimeout(), configuration().answerHeadTimeout);
    const QPointer<ReplySizeLimit> sizeLimit = new ReplySizeLimit(reply.get(), AnswerLimits::forPath(path));

    co_await reply.get();

    if (sizeLimit && sizeLimit->exceeded())
        throw AnswerTooLargeError(sizeLimit->errorText(path));

    const QNetworkReply::NetworkError error = reply->error();
    if ((deadlines && deadlines->expired()) || isConnectionFailure(error))
        co_return Response(Response::noAnswerCode);
    // Any answer with a head is read, whatever its HTTP status: the service's code is in the body.
    // A refused redirect has a head too, but its body is not the service's answer.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() &&
                          error != QNetworkReply::InsecureRedirectError &&
                          error != QNetworkReply::TooManyRedirectsError;
    if (error != QNetworkReply::NoError && !answered)
        throw HttpClientError(error, reply->errorString());
    if (isTemporaryRefusal(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute)))
        co_return Response(Response::noAnswerCode);
    co_return co_await readAnswer(reply->readAll());
}

const QString &Request::getCSRFToken() {
    return CsrfToken::current();
}

void Request::configure(const ServiceConfiguration &configuration) {
    processConfiguration() = configuration;
}

const ServiceConfiguration &Request::configuration() {
    return processConfiguration();
}

void Request::setConnectionTimeout() {
    processConnectionTimeout() = configuration().connectionTimeout;
}

QNetworkAccessManager &Request::networkAccessManager() {
    static QPointer<QNetworkAccessManager> manager;
    TrustedCertificates::applyPending();
    if (!manager) {
        // The session, the API key and the token cookie go along with a followed redirect: never
        // to another host, port or scheme (so never down to http either).
        manager = newNetworkManager(QNetworkRequest::SameOriginRedirectPolicy);
    }
    return *manager;
}
