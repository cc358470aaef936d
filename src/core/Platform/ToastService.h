#pragma once

#include <QJsonObject>
#include <QString>

#include <memory>
#include <optional>

// One desktop notification as the platform shows it. A toast with a tag that is already shown
// replaces the shown one.
struct Toast {
    QString tag;
    QString title;
    QString body;
    std::optional<QString> imagePath; // a local file
    QJsonObject payload;              // handed back when the user activates the toast
    QString channel;                  // "notificationChannel" or "notificationChannelEvents"
};

// The platform service that shows toasts.
class ToastService {
public:
    virtual ~ToastService() = default;

    // The service start-up installed, or else one that only logs.
    static ToastService &current();
    // Installs the service the process uses (nullptr: the default) and returns the previous one.
    static std::unique_ptr<ToastService> install(std::unique_ptr<ToastService> service);

    virtual void show(const Toast &toast) = 0;
    // The localized label of the action that opens the application from a toast, for services
    // that show one; the others ignore it.
    virtual void setActionLabel(const QString &) {}
};
