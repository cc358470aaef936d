#include "Net/ReplyDeadlines.h"

#include <QNetworkReply>

ReplyDeadlines::ReplyDeadlines(QNetworkReply *reply,
                               std::optional<std::chrono::milliseconds> connectionTimeout,
                               std::chrono::milliseconds answerHeadTimeout)
    : QObject(reply)
    , _reply(reply) {
    // Coarse timers may fire up to 5 % early; these limits are lower bounds.
    for (QTimer *timer : {&_connectionTimer, &_answerHeadTimer}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        connect(timer, &QTimer::timeout, this, &ReplyDeadlines::expire);
    }
    _answerHeadTimer.setInterval(answerHeadTimeout);

    if (connectionTimeout) {
        _connectionTimer.setInterval(*connectionTimeout);
        _connectionTimer.start();
        connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] { _connectionTimer.start(); });
    } else {
        _answerHeadTimer.start();
    }
    connect(reply, &QNetworkReply::requestSent, this, [this] {
        _connectionTimer.stop();
        _answerHeadTimer.start();
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
        _connectionTimer.stop();
        _answerHeadTimer.stop();
    });
    connect(reply, &QNetworkReply::finished, this, [this] {
        _connectionTimer.stop();
        _answerHeadTimer.stop();
    });
}

void ReplyDeadlines::expire() {
    if (_expired || _reply->isFinished())
        return;
    _expired = true;
    // abort() emits finished at once, which would resume the awaiting coroutine inside this timer's
    // signal; let the event loop deliver it instead.
    QMetaObject::invokeMethod(_reply, &QNetworkReply::abort, Qt::QueuedConnection);
}
