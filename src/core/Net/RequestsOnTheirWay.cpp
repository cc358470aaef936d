#include "Net/RequestsOnTheirWay.h"

#include "Net/ReplyAbort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QNetworkReply>
#include <QPointer>

bool endRequestsOnTheirWay(std::chrono::milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    while (true) {
        // Every network manager of the client (the API's, the download cache's) is a child of the
        // application object, and so is each of their replies.
        bool anyRunning = false;
        const auto replies = QCoreApplication::instance()->findChildren<QNetworkReply *>();
        for (const QPointer<QNetworkReply> reply : replies) {
            // An awaiting coroutine resumes inside abort() and may delete another reply of the list.
            if (reply && reply->isRunning()) {
                anyRunning = true;
                abortReply(reply);
            }
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (!anyRunning)
            return true;
        if (deadline.hasExpired())
            return false;
    }
}
