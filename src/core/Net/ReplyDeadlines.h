#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

class QNetworkReply;

// The two limits of a request, each of which aborts the reply when it passes:
// - the connection limit runs while a connection for the request is being made: from the socket's
//   start of connecting until the connection is encrypted. Time spent waiting for a free
//   connection behind other requests does not count (a request whose announced connection went
//   to another request is not cut while connections to the host are being made), and a reused
//   connection needs none;
// - the answer limit runs from the moment the request is on its way (sent, or its connection just
//   made) until the answer's head arrives. Without a connection limit it starts with the request.
// Reading the body afterwards is not limited. The object lives as a child of its reply.
class ReplyDeadlines : public QObject {
public:
    ReplyDeadlines(QNetworkReply *reply, std::optional<std::chrono::milliseconds> connectionTimeout,
                   std::chrono::milliseconds answerHeadTimeout);

    // True once a limit has passed and the reply was aborted for it.
    bool expired() const { return _expired; }

private:
    void connectionMade();
    void headArrived();
    void expire();

    QNetworkReply *_reply;
    QTimer _connectionTimer;
    QTimer _answerHeadTimer;
    bool _connectionMade = false;
    // How many connections the process had made when this request's connection was announced.
    quint64 _connectionsBeforeStart = 0;
    bool _headArrived = false;
    bool _expired = false;
};
