#pragma once

#include <QDBusConnection>
#include <QObject>

// Tells when the machine woke from a suspend: logind announces PrepareForSleep(false) on the system
// bus then. Connections from before the suspend are likely dead, so the session polls at once.
// Tests hand it a private bus that has a stand-in for logind.
class SleepResumeWatcher : public QObject {
    Q_OBJECT

public:
    explicit SleepResumeWatcher(const QDBusConnection &bus, QObject *parent = nullptr);

    // False when the bus could not be watched (no system bus): then no resume is ever told.
    bool isWatching() const { return _watching; }

    static inline const QString service = QStringLiteral("org.freedesktop.login1");
    static inline const QString path = QStringLiteral("/org/freedesktop/login1");
    static inline const QString interface = QStringLiteral("org.freedesktop.login1.Manager");

signals:
    void resumed();

private slots:
    void onPrepareForSleep(bool goingToSleep);

private:
    bool _watching = false;
};
