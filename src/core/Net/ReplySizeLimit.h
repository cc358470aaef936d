#pragma once

#include <QObject>
#include <QString>

class QNetworkReply;
class QNetworkRequest;

// The most a reply's answer may hold. A head that announces more ends the reply before any of the
// body is read; a body that grows past it (chunks without end) ends it as soon as it does.
// Meanwhile Qt reads no further ahead than the limit, so the reply never holds much more than that.
// The object lives as a child of its reply.
class ReplySizeLimit : public QObject {
public:
    // Asks for the answer as it is, before the request is issued. Qt unpacks a compressed answer
    // only when it chose the encodings itself, and unpacks more than a read buffer's worth ahead,
    // so a small compressed answer could grow to gigabytes before the limit sees it. An answer
    // compressed all the same stays packed and fails as what it is, not JSON.
    static void askForUncompressedAnswer(QNetworkRequest &request);

    ReplySizeLimit(QNetworkReply *reply, qint64 maximumBytes);

    // True once the answer passed the limit and the reply was aborted for it.
    bool exceeded() const { return _exceeded; }
    qint64 maximumBytes() const { return _maximumBytes; }
    // The error for the log, naming the call by its path only: a query may hold what the user
    // searched for, a session or a key.
    QString errorText(const QString &path) const;

private:
    void checkAnnouncedLength();
    void checkArrived();
    void exceed();

    QNetworkReply *_reply;
    qint64 _maximumBytes;
    bool _exceeded = false;
};
