#pragma once

#include <QByteArray>
#include <QIODevice>

// A request body that can be read only once. Qt's HTTP stack silently sends a request again when a
// reused connection closes before the answer's head; for a post that may already have been stored
// that is a second message. With this body such a repeat fails (ContentReSendError) instead, and
// the caller decides what to do about an attempt whose outcome is unknown.
class OneShotBody : public QIODevice {
    Q_OBJECT

public:
    explicit OneShotBody(QByteArray body, QObject *parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool reset() override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray _body;
    qint64 _read = 0;
};
