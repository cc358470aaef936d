#include "Platform/NotificationService.h"

#include "Logging/LogCategories.h"

namespace {
// Used until start-up installs the desktop's service: nothing is ever shown through it, so there is
// nothing to cancel and no launch from a notification.
class LoggingNotificationService : public NotificationService {
public:
    QCoro::Task<bool> initialize(ActivationHandler) override {
        qCWarning(lcNotify) << "no desktop notification service; notifications are only logged";
        co_return true;
    }
    QCoro::Task<void> cancel(qint64 id) override {
        qCDebug(lcNotify).noquote() << "notification" << id << "cancelled";
        co_return;
    }
    QCoro::Task<void> cancelAll() override {
        qCDebug(lcNotify) << "all notifications cancelled";
        co_return;
    }
    QCoro::Task<std::optional<QString>> launchPayload() override { co_return std::nullopt; }
};

std::unique_ptr<NotificationService> &installedService() {
    static std::unique_ptr<NotificationService> service;
    return service;
}
} // namespace

NotificationService &NotificationService::current() {
    auto &service = installedService();
    if (!service) {
        service = std::make_unique<LoggingNotificationService>();
    }
    return *service;
}

std::unique_ptr<NotificationService>
NotificationService::install(std::unique_ptr<NotificationService> service) {
    return std::exchange(installedService(), std::move(service));
}
