#pragma once

#include "Entities/AppInfo.h"
#include "Net/Response.h"
#include "Session/UpdateTiming.h"
#include "Session/VersionDialogTexts.h"

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

// Keeps the client current: the 5-second long-poll loop, the background check, the version check.
class UpdateManager {
public:
    // What one run of the loop does. The defaults poll through the re-login wrapper, ask the
    // notification store whether the answer reports a change, and start an incremental fetch of
    // all stores; tests put their own steps in place.
    struct RunSteps {
        std::function<QCoro::Task<Response>()> poll;
        std::function<bool(const Response &)> reportsChange;
        std::function<void()> startIncrementalFetch;
        // The poll of a run started by pollNow or while the session is not online: one the
        // service answers at once, so a connection that came back shows as soon as it is there
        // and not only when a held poll ends. Without it, such a run polls like any other.
        std::function<QCoro::Task<Response>()> pollAtOnce;
    };

    static UpdateManager &defaultManager();
    UpdateManager();
    ~UpdateManager();
    UpdateManager(const UpdateManager &) = delete;
    UpdateManager &operator=(const UpdateManager &) = delete;

    void startForegroundUpdates();
    void stopForegroundUpdates();
    // The window came back to the foreground: restarts the updates, but only once they were
    // started (after the start-up's full fetch, or a login) and a session exists. Earlier, the
    // poll would run beside the start-up's login and fetch, or on the login screen, without a session.
    void resumeForegroundUpdates();
    // Polls at once instead of waiting out the period or the pause after no answer: the user asked
    // to retry, the network came back or the machine woke up. A run still waiting for its answer
    // is given up (a connection from before a suspend or a network change may never answer). Does
    // nothing before the updates were started.
    void pollNow();
    QCoro::Task<bool> onBackgroundUpdateCalled();

    QCoro::Task<Response> fetchLatestAppVersion();
    QCoro::Task<std::optional<AppInfo>> checkForAppUpdates(bool userInitiated);
    QCoro::Task<bool> checkForAppUpdatesWithInfoDialog(bool userInitiated);
    const std::optional<AppInfo> &latestAppInfo() const { return _latestAppInfo; }

    void setTiming(const UpdateTiming &timing) { _timing = timing; }
    const UpdateTiming &timing() const { return _timing; }
    void setRunSteps(RunSteps steps) { _steps = std::move(steps); }
    static RunSteps defaultRunSteps();

    bool isRunning() const { return _timer && _timer->isActive(); }
    bool isBusy() const { return _busy; }

private:
    void tick(bool atOnce = false);
    QCoro::Task<> run(quint64 runNumber, bool atOnce);

    UpdateTiming _timing;
    RunSteps _steps;
    // Made on the first start.
    QTimer *_timer = nullptr;
    bool _busy = false;
    QElapsedTimer _runStart;
    // Runs are numbered so that a run given up by a restart cannot end the busy state of a newer
    // one when it finally finishes; 0 while no run counts as the current one.
    quint64 _lastRunNumber = 0;
    quint64 _currentRunNumber = 0;
    std::optional<AppInfo> _latestAppInfo;
};
