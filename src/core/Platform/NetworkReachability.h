#pragma once

#include <QNetworkInformation>
#include <QObject>

// Tells when the network came back: the reachability the system reports went from anything but
// online to online. Without a backend for the system's network state it tells nothing, and the
// update loop's own pace stays in charge.
class NetworkReachability : public QObject {
    Q_OBJECT

public:
    explicit NetworkReachability(QObject *parent = nullptr);

    // Follows the system's network state from now on; false when Qt has no backend for it here.
    bool watchSystem();

    // One report of the reachability, from the system or a test.
    void onReachabilityChanged(QNetworkInformation::Reachability reachability);

signals:
    void becameReachable();

private:
    QNetworkInformation::Reachability _last = QNetworkInformation::Reachability::Unknown;
};
