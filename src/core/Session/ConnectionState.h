#pragma once

#include "Net/Response.h"

#include <QObject>

// Whether the session can reach the service, as the logins and the update loop find out. It is the
// one place the window asks for the offline bar and the title, and the one place that says when a
// lost connection came back (the outbox sends again then).
class ConnectionState : public QObject {
    Q_OBJECT

public:
    enum class State { online, connecting, offline, sessionRefused };
    Q_ENUM(State)

    static ConnectionState &defaultState();

    State state() const { return _state; }
    bool isOnline() const { return _state == State::online; }
    // The connection was lost (offline or refused) and has not come back yet; a connecting state
    // with it is a retry, without it the first attempt of a start.
    bool isLost() const { return _lost; }

    // A call is on its way to find out whether the service is back ("Retry now", a network that
    // came back, a resume): shows as connecting unless the session is online. The update loop's own
    // polls do not say so, or the bar would flicker at every poll of a dead network.
    void reportTrying();
    // What a call's outcome tells: no answer means offline, a refused session or password means the
    // session is refused, any other answer means the service is reachable. A failure without an
    // answer code (a broken answer, a certificate refused) changes nothing.
    void reportOutcome(const Response &response);
    // Back to the state of a fresh start (a sign-out): a later first answer is not a return.
    void reset();

signals:
    void stateChanged();
    // Online again after the connection was lost (offline or refused) since the start or the last
    // return. The first answer of a start is not a return.
    void connectionReturned();

private:
    void setState(State state);

    State _state = State::connecting;
    bool _lost = false;
};
