/*
 * Turns the outcomes of calls into one process-wide state and signals its changes. The report
 * methods and reset() all go through setState, which also keeps the memory of a lost connection
 * that decides whether going online counts as a return.
 */
#include "Session/ConnectionState.h"

ConnectionState &ConnectionState::defaultState() {
    static ConnectionState state;
    return state;
}

void ConnectionState::reportTrying() {
    if (_state != State::online)
        setState(State::connecting);
}

void ConnectionState::reportOutcome(const Response &response) {
    switch (response.errorCode()) {
    case Response::noAnswerCode:
        setState(State::offline);
        return;
    case Response::sessionNotAcceptedCode:
    case Response::credentialsRefusedCode:
        setState(State::sessionRefused);
        return;
    case Response::genericFailureCode:
        return;
    default:
        setState(State::online);
    }
}

void ConnectionState::reset() {
    _lost = false;
    setState(State::connecting);
}

void ConnectionState::setState(State state) {
    // Read before _lost is cleared below. Connecting leaves _lost alone, so offline, connecting,
    // online still counts as a return.
    const bool returned = state == State::online && _lost;
    if (state == State::offline || state == State::sessionRefused)
        _lost = true;
    else if (state == State::online)
        _lost = false;
    if (state != _state) {
        _state = state;
        emit stateChanged();
    }
    if (returned)
        emit connectionReturned();
}
