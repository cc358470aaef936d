#include "Platform/ToastService.h"

#include "Logging/LogCategories.h"

namespace {
// Used until start-up installs the desktop's service, and in the background check without one.
// Only the tag is logged: titles are names and bodies are message texts.
class LoggingToastService : public ToastService {
public:
    void show(const Toast &toast) override {
        qCDebug(lcNotify).noquote() << "toast" << toast.tag << "on" << toast.channel;
    }
};

std::unique_ptr<ToastService> &installedService() {
    static std::unique_ptr<ToastService> service;
    return service;
}
} // namespace

ToastService &ToastService::current() {
    auto &service = installedService();
    if (!service) {
        service = std::make_unique<LoggingToastService>();
    }
    return *service;
}

std::unique_ptr<ToastService> ToastService::install(std::unique_ptr<ToastService> service) {
    return std::exchange(installedService(), std::move(service));
}
