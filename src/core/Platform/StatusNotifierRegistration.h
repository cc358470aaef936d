#pragma once

#include <QDBusConnection>
#include <QObject>

class QDBusServiceWatcher;

// Announces a tray entry to the desktop's StatusNotifierWatcher, again whenever a watcher appears
// (a panel that restarts), and tells whether a host (a panel) shows entries at all: without one, a
// tray entry is seen by nobody. Every call is asynchronous, so a slow panel never blocks the window.
class StatusNotifierRegistration : public QObject {
    Q_OBJECT

public:
    static inline const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

    StatusNotifierRegistration(QDBusConnection bus, QString itemService, QObject *parent = nullptr);

    // Starts watching for the watcher and announces the entry to the one there is.
    void start();
    bool hostAvailable() const { return _hostAvailable; }

signals:
    void hostAvailableChanged(bool available);

private slots:
    void onHostsChanged();

private:
    void announce();
    void setHostAvailable(bool available);

    QDBusConnection _bus;
    QString _itemService;
    QDBusServiceWatcher *_watcherWatch = nullptr;
    bool _hostAvailable = false;
};
