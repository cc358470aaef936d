#include "Net/ReplyAbort.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QPointer>

void abortReply(QNetworkReply *reply) {
    const QPointer<QNetworkReply> aborted(reply);
    // The awaiting coroutine resumes inside abort() and may delete the reply.
    reply->abort();
    // What is still queued for the reply is work for a request on its way: its start, among others.
    if (aborted)
        QCoreApplication::removePostedEvents(aborted, QEvent::MetaCall);
}
