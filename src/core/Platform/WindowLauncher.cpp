/*
 * Holds the process-wide window launcher and supplies a stand-by when none is installed. The
 * stand-by reports no windows and throws on every other request.
 */
#include "Platform/WindowLauncher.h"

#include <stdexcept>

namespace {
class MissingWindowLauncher : public WindowLauncher {
public:
    QList<qint64> windowIds() override { return {}; }
    void close(qint64) override { fail(); }
    QCoro::Task<qint64> create(QString) override {
        fail();
        // Never reached, but it makes this function a coroutine, so the exception is kept in the
        // task and thrown where it is awaited.
        co_return 0;
    }
    void setTitle(qint64, const QString &) override { fail(); }
    void show(qint64) override { fail(); }

private:
    [[noreturn]] static void fail() { throw std::runtime_error("this program opens no other windows"); }
};

std::unique_ptr<WindowLauncher> &installedLauncher() {
    static std::unique_ptr<WindowLauncher> launcher;
    return launcher;
}
} // namespace

WindowLauncher &WindowLauncher::current() {
    auto &launcher = installedLauncher();
    if (!launcher)
        launcher = std::make_unique<MissingWindowLauncher>();
    return *launcher;
}

std::unique_ptr<WindowLauncher> WindowLauncher::install(std::unique_ptr<WindowLauncher> launcher) {
    // References obtained earlier from current stay valid only while the caller keeps the returned
    // launcher.
    return std::exchange(installedLauncher(), std::move(launcher));
}
