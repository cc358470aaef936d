#include "CliCommands.h"
#include "ExitCode.h"
#include "ToastPrinter.h"

#include "EntityManagers/EntityManager.h"
#include "Session/UpdateManager.h"

#include <QCoro/QCoroTimer>

using namespace std::chrono_literals;

QCoro::Task<int> CliCommands::watch(std::optional<int> seconds) {
    // Installed before the fetch and the updates, so that both already find the printer.
    ToastService::install(std::make_unique<ToastPrinter>());
    // The full fetch sets the stores' last-fetch times, so the polls bring only what is new.
    if (!co_await EntityManager::defaultManager().fetchAll(false)) {
        co_return failed(QStringLiteral("the fetch of all stores failed"));
    }
    auto &updates = UpdateManager::defaultManager();
    updates.startForegroundUpdates();
    if (seconds) {
        co_await QCoro::sleepFor(std::chrono::seconds(*seconds));
    } else {
        // Without a limit the command never returns; each sleep only suspends the coroutine, so
        // the event loop keeps serving the updates.
        for (;;) {
            co_await QCoro::sleepFor(1h);
        }
    }
    updates.stopForegroundUpdates();
    co_return exitSuccess;
}
