/*
 * Derives what the bar shows from the shared ConnectionState on each read and keeps no copy of it.
 * A state change is passed on as the single signal changed(), on which QML reads all four
 * properties again.
 */
#include "ConnectionBarModel.h"

#include "Session/ConnectionState.h"
#include "Session/ReconnectTriggers.h"

ConnectionBarModel::ConnectionBarModel(QObject *parent)
    : QObject(parent) {
    connect(&ConnectionState::defaultState(), &ConnectionState::stateChanged, this,
            &ConnectionBarModel::changed);
}

bool ConnectionBarModel::shown() const {
    const ConnectionState &connection = ConnectionState::defaultState();
    return !connection.isOnline() && connection.isLost();
}

bool ConnectionBarModel::connecting() const {
    return ConnectionState::defaultState().state() == ConnectionState::State::connecting;
}

bool ConnectionBarModel::canRetry() const {
    return ConnectionState::defaultState().state() == ConnectionState::State::offline;
}

QString ConnectionBarModel::text() const {
    switch (ConnectionState::defaultState().state()) {
    case ConnectionState::State::connecting:
        return tr("Connecting…");
    case ConnectionState::State::sessionRefused:
        return tr("Not signed in – showing saved messages");
    case ConnectionState::State::offline:
    case ConnectionState::State::online:
        break;
    }
    // The switch has no default, so a compiler that checks enum switches can point out a newly
    // added state. Offline and online both break out of it to this text.
    return tr("Offline – showing saved messages");
}

void ConnectionBarModel::retryNow() {
    ReconnectTriggers::retryNow();
}
