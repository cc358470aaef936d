/*
 * Hands out a byte array front to back; _read only moves forward.
 */
#include "Net/OneShotBody.h"

#include <cstring>

OneShotBody::OneShotBody(QByteArray body, QObject *parent)
    : QIODevice(parent)
    , _body(std::move(body)) {
    open(QIODevice::ReadOnly);
}

qint64 OneShotBody::bytesAvailable() const {
    // The base class adds bytes QIODevice has already buffered, which _read counts as consumed.
    return _body.size() - _read + QIODevice::bytesAvailable();
}

qint64 OneShotBody::readData(char *data, qint64 maxSize) {
    const qint64 count = std::min(maxSize, qint64(_body.size()) - _read);
    if (count <= 0)
        return -1; // the end: nothing more ever comes
    std::memcpy(data, _body.constData() + _read, size_t(count));
    _read += count;
    return count;
}
