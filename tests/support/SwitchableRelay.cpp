/*
 * Accepts connections on a loopback port and joins each to a fresh socket towards the target,
 * copying bytes both ways from signal handlers. The relay owns both sockets of a pair, and cutOff
 * relies on this to find them. The port chosen at construction is remembered, so restore brings
 * back the same address.
 */
#include "SwitchableRelay.h"

#include "ClientConnection.h"
#include "ServiceProcess.h"

#include <QPointer>
#include <QTcpSocket>

SwitchableRelay::SwitchableRelay(QString targetHost, quint16 targetPort)
    : _targetHost(std::move(targetHost))
    , _targetPort(targetPort) {
    connect(&_server, &QTcpServer::newConnection, this, &SwitchableRelay::onNewConnection);
    if (_server.listen(QHostAddress::LocalHost))
        _port = _server.serverPort();
}

SwitchableRelay::~SwitchableRelay() {
    cutOff();
}

QString SwitchableRelay::address() const {
    return QStringLiteral("127.0.0.1:%1").arg(_port);
}

void SwitchableRelay::cutOff() {
    _server.close();
    // Both ends of every pair are children of the relay; an abort resets the connection at once.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>())
        socket->abort();
    // Aborting can run the disconnected handlers at once, and they touch the other end; deletion
    // is therefore left to the event loop.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>())
        socket->deleteLater();
}

bool SwitchableRelay::restore() {
    return _server.isListening() || _server.listen(QHostAddress::LocalHost, _port);
}

void SwitchableRelay::onNewConnection() {
    while (QTcpSocket *client = _server.nextPendingConnection())
        pair(client);
}

void SwitchableRelay::pair(QTcpSocket *client) {
    // The socket arrives as a child of the server, which is not itself a child of the relay, so
    // findChildren would miss it.
    client->setParent(this);
    auto *upstream = new QTcpSocket(this);
    const QPointer<QTcpSocket> clientEnd(client);
    const QPointer<QTcpSocket> serviceEnd(upstream);
    // If the other end is not connected, nothing is read and the bytes stay in the sender's
    // buffer.
    const auto pass = [](QTcpSocket *from, const QPointer<QTcpSocket> &to) {
        if (to && to->state() == QAbstractSocket::ConnectedState)
            to->write(from->readAll());
    };
    connect(client, &QTcpSocket::readyRead, this, [=] { pass(client, serviceEnd); });
    connect(upstream, &QTcpSocket::readyRead, this, [=] { pass(upstream, clientEnd); });
    // What the client sent before the service end was connected goes out once it is.
    connect(upstream, &QTcpSocket::connected, this, [=] { pass(client, serviceEnd); });
    const auto closeBoth = [=] {
        // The handlers belong to the relay and not to the peer socket, so the peer may already be
        // deleted.
        if (clientEnd)
            clientEnd->disconnectFromHost();
        if (serviceEnd)
            serviceEnd->disconnectFromHost();
    };
    connect(client, &QTcpSocket::disconnected, this, closeBoth);
    connect(upstream, &QTcpSocket::disconnected, this, closeBoth);
    // A refused connection never emits disconnected, so closeBoth would not run for it.
    connect(upstream, &QTcpSocket::errorOccurred, this, [=] {
        if (clientEnd)
            clientEnd->abort();
    });
    upstream->connectToHost(_targetHost, _targetPort);
}

std::unique_ptr<SwitchableRelay> connectClientThroughRelay(const ServiceProcess &service) {
    auto relay =
        std::make_unique<SwitchableRelay>(QString::fromStdString(service.host()), quint16(service.port()));
    connectClientTo(relay->address(), QString::fromStdString(service.apiKey()),
                    QString::fromStdString(service.caFile()));
    // The caller must keep the relay, since destroying it cuts the client off.
    return relay;
}
