#include "Net/ReplySizeLimit.h"

#include "Net/ReplyAbort.h"

#include <QLocale>
#include <QNetworkReply>
#include <QNetworkRequest>

void ReplySizeLimit::askForUncompressedAnswer(QNetworkRequest &request) {
    request.setRawHeader("Accept-Encoding", "identity");
}

ReplySizeLimit::ReplySizeLimit(QNetworkReply *reply, qint64 maximumBytes)
    : QObject(reply)
    , _reply(reply)
    , _maximumBytes(maximumBytes) {
    // One byte more than the limit is enough to know that the answer is too large; without a read
    // buffer size Qt reads the whole answer into memory, however large, before anyone looks at it.
    reply->setReadBufferSize(maximumBytes + 1);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ReplySizeLimit::checkAnnouncedLength);
    connect(reply, &QNetworkReply::readyRead, this, &ReplySizeLimit::checkArrived);
}

QString ReplySizeLimit::errorText(const QString &path) const {
    return QStringLiteral("answer too large: %1 (more than %2)")
        .arg(path, QLocale::c().formattedDataSize(_maximumBytes, 0, QLocale::DataSizeIecFormat));
}

void ReplySizeLimit::checkAnnouncedLength() {
    // The length on the wire, which is the answer's: nothing is unpacked.
    const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > _maximumBytes)
        exceed();
}

void ReplySizeLimit::checkArrived() {
    if (_reply->bytesAvailable() > _maximumBytes)
        exceed();
}

void ReplySizeLimit::exceed() {
    if (_exceeded || _reply->isFinished())
        return;
    _exceeded = true;
    // abort() emits finished at once, which would resume the awaiting coroutine inside this
    // reply's own signal; let the event loop deliver it instead.
    QMetaObject::invokeMethod(
        _reply, [reply = _reply] { abortReply(reply); }, Qt::QueuedConnection);
}
