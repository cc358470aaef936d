/*
 * Turns the system's reachability reports into one signal for the moment the network returns, by
 * comparing each report with the one remembered before it.
 */
#include "Platform/NetworkReachability.h"

NetworkReachability::NetworkReachability(QObject *parent)
    : QObject(parent) {}

bool NetworkReachability::watchSystem() {
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return false;
    QNetworkInformation *information = QNetworkInformation::instance();
    _last = information->reachability();
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            &NetworkReachability::onReachabilityChanged);
    return true;
}

void NetworkReachability::onReachabilityChanged(QNetworkInformation::Reachability reachability) {
    const bool cameBack = reachability == QNetworkInformation::Reachability::Online &&
                          _last != QNetworkInformation::Reachability::Online;
    // Stored before the signal goes out, so a slot that feeds in another report is compared with
    // this one.
    _last = reachability;
    if (cameBack)
        emit becameReachable();
}
