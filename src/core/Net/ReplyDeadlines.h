#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <optional>

class QNetworkReply;

// The two limits of a request, each of which aborts the reply when it passes:
// - the connection limit runs from the request (and again from each new socket connection) until
//   the request is sent; a reused connection does not announce itself, hence the start at the
//   request;
// - the answer limit runs from the sent request until the answer's head arrives. Without a
//   connection limit it starts with the request.
// Reading the body afterwards is not limited. The object lives as a child of its reply.
class ReplyDeadlines : public QObject {
public:
    ReplyDeadlines(QNetworkReply *reply, std::optional<std::chrono::milliseconds> connectionTimeout,
                   std::chrono::milliseconds answerHeadTimeout);

    // True once a limit has passed and the reply was aborted for it.
    bool expired() const { return _expired; }

private:
    void expire();

    QNetworkReply *_reply;
    QTimer _connectionTimer;
    QTimer _answerHeadTimer;
    bool _expired = false;
};
