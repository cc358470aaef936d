#pragma once

#include "Entities/AppInfo.h"
#include "Net/Response.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QTimer>

#include <memory>
#include <optional>

// Keeps the client current: the 5-second long-poll loop, the background check, the version check.
class UpdateManager {
public:
    static UpdateManager &defaultManager();

    void startForegroundUpdates();
    void stopForegroundUpdates();
    QCoro::Task<bool> onBackgroundUpdateCalled();

    QCoro::Task<Response> fetchLatestAppVersion();
    QCoro::Task<std::optional<AppInfo>> checkForAppUpdates(bool userInitiated);
    QCoro::Task<bool> checkForAppUpdatesWithInfoDialog(bool userInitiated);
    const std::optional<AppInfo> &latestAppInfo() const;
};

// The texts of the version dialog, in the language of the current text set.
QString versionDialogTitle(const std::optional<AppInfo> &info);
QString versionDialogText(const std::optional<AppInfo> &info);
