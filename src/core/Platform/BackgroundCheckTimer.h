#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QString>
#include <QVariantList>

class QDBusMessage;

// The systemd user timer that runs the background check while the window is closed. It is switched
// through the user's systemd manager on the session bus, like `systemctl --user enable --now` and
// `disable --now`; the timer and its service come with the installed package.
class BackgroundCheckTimer {
public:
    static inline const QString unitName = QStringLiteral("tavuna-background-check.timer");

    explicit BackgroundCheckTimer(QDBusConnection bus = QDBusConnection::sessionBus());

    // Completes with false (logged) when the manager refused (no such unit installed) or did not
    // answer (no systemd user manager on this bus).
    QCoro::Task<bool> setEnabled(bool enabled);

private:
    QCoro::Task<QDBusMessage> callManager(QString method, QVariantList arguments);

    QDBusConnection _bus;
};
