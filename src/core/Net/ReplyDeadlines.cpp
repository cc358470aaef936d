#include "Net/ReplyDeadlines.h"

#include "Net/ReplyAbort.h"

#include <QNetworkReply>

namespace {
// Connections made by any request of the process: Qt announces a connection start to the request
// it expects to send next, which may then wait for a free connection instead. When connections
// were made while such a request waited, its host does accept them: it is queued, not stuck.
quint64 connectionsMade = 0;
} // namespace

ReplyDeadlines::ReplyDeadlines(QNetworkReply *reply,
                               std::optional<std::chrono::milliseconds> connectionTimeout,
                               std::chrono::milliseconds answerHeadTimeout)
    : QObject(reply)
    , _reply(reply) {
    // Coarse timers may fire up to 5 % early; these limits are lower bounds.
    for (QTimer *timer : {&_connectionTimer, &_answerHeadTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    connect(&_answerHeadTimer, &QTimer::timeout, this, &ReplyDeadlines::expire);
    connect(&_connectionTimer, &QTimer::timeout, this, [this] {
        // Connections made meanwhile: the host accepts them, this request waits for a free one.
        if (connectionsMade == _connectionsBeforeStart)
            expire();
    });
    _answerHeadTimer.setInterval(answerHeadTimeout);

    if (connectionTimeout) {
        _connectionTimer.setInterval(*connectionTimeout);
        connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
            // Qt announces a connection start to the request it expects to send next, once per
            // connection it opens, and the announcement may arrive after that request went out on
            // another connection: it must not start a limit for a request already on its way.
            if (_connectionMade || _headArrived)
                return;
            _connectionsBeforeStart = connectionsMade;
            _answerHeadTimer.stop();
            _connectionTimer.start();
        });
    } else {
        _answerHeadTimer.start();
    }
    // Over HTTP/1.1 the request is written as soon as its connection is up, and "sent" follows;
    // over HTTP/2 a request may never announce that it was sent, so the encrypted connection
    // starts the answer limit too.
    connect(reply, &QNetworkReply::encrypted, this, [this] {
        ++connectionsMade;
        connectionMade();
    });
    connect(reply, &QNetworkReply::requestSent, this, &ReplyDeadlines::connectionMade);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplyDeadlines::headArrived);
    connect(reply, &QNetworkReply::finished, this, &ReplyDeadlines::headArrived);
}

void ReplyDeadlines::connectionMade() {
    _connectionMade = true;
    _connectionTimer.stop();
    if (!_headArrived && !_answerHeadTimer.isActive())
        _answerHeadTimer.start();
}

void ReplyDeadlines::headArrived() {
    _headArrived = true;
    _connectionTimer.stop();
    _answerHeadTimer.stop();
}

void ReplyDeadlines::expire() {
    if (_expired || _reply->isFinished())
        return;
    _expired = true;
    // abort() emits finished at once, which would resume the awaiting coroutine inside this timer's
    // signal; let the event loop deliver it instead.
    QMetaObject::invokeMethod(
        _reply, [reply = _reply] { abortReply(reply); }, Qt::QueuedConnection);
}
