#pragma once

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <memory>

class QTcpSocket;
class ServiceProcess;

// A loopback port that passes every connection on to a service, and can be cut off: an outage as
// the client meets it (open connections reset, new ones refused) and the same address reachable
// again afterwards. Runs in the test's event loop; the TLS of the client and the service passes
// through untouched.
class SwitchableRelay : public QObject {
    Q_OBJECT

public:
    SwitchableRelay(QString targetHost, quint16 targetPort);
    ~SwitchableRelay() override;

    quint16 port() const { return _port; }
    // "127.0.0.1:PORT", the form the client takes as its service host.
    QString address() const;

    // Resets every open connection and refuses new ones.
    void cutOff();
    // Accepts connections on the same port again; false when the port was taken meanwhile.
    bool restore();
    bool isOpen() const { return _server.isListening(); }

private:
    void onNewConnection();
    void pair(QTcpSocket *client);

    QString _targetHost;
    quint16 _targetPort;
    quint16 _port = 0;
    QTcpServer _server;
};

// A relay in front of the service, with the client pointed at it instead of at the service.
std::unique_ptr<SwitchableRelay> connectClientThroughRelay(const ServiceProcess &service);
