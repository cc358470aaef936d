#pragma once

#include <QDBusConnection>
#include <QObject>

class NetworkReachability;
class SleepResumeWatcher;

// What makes the session poll at once instead of waiting out the update loop's pace: "Retry now",
// a network that came back and a resume from suspend.
class ReconnectTriggers : public QObject {
    Q_OBJECT

public:
    // Watches the resume announcements on the bus given; the network state only after watchNetwork.
    explicit ReconnectTriggers(const QDBusConnection &bus, QObject *parent = nullptr);
    ~ReconnectTriggers() override;

    // The system bus and the system's network state, for the life of the owner.
    static ReconnectTriggers *watchSystem(QObject *owner);

    // Shows "connecting" while not online and polls at once.
    static void retryNow();

    NetworkReachability &network() { return *_network; }
    const SleepResumeWatcher &resume() const { return *_resume; }

private:
    SleepResumeWatcher *_resume;
    NetworkReachability *_network;
};
