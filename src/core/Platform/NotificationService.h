#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// The platform service that removes shown notifications, reports activations and tells whether the
// application was launched from a notification.
class NotificationService {
public:
    using ActivationHandler = std::function<void(const QString &payload)>;

    virtual ~NotificationService() = default;

    // The service start-up installed, or else one that has nothing shown.
    static NotificationService &current();
    // Installs the service the process uses (nullptr: the default) and returns the previous one.
    static std::unique_ptr<NotificationService> install(std::unique_ptr<NotificationService> service);

    virtual QCoro::Task<bool> initialize(ActivationHandler onActivation) = 0;
    virtual QCoro::Task<void> cancel(qint64 id) = 0;
    virtual QCoro::Task<void> cancelAll() = 0;
    // The payload of the notification that launched the application, if one did.
    virtual QCoro::Task<std::optional<QString>> launchPayload() = 0;
};
