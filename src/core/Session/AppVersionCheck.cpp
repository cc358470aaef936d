// The version check of the update manager: asks the service for the newest version of the
// application for this platform and decides whether it is worth announcing.
#include "EventBus/NotifierManager.h"
#include "Logging/LogCategories.h"

#include "Net/Request.h"
#include "Session/AppVersion.h"
#include "Session/UpdateManager.h"
#include "Settings/SettingsManager.h"

#include <QJsonDocument>
#include <exception>

namespace {
// Settings key of the version announced last. checkForAppUpdatesWithInfoDialog writes it, and
// checkForAppUpdates reads it to keep automatic checks from announcing the same version twice.
const auto latestUpdateCheckedKey = QStringLiteral("latestUpdateChecked");
}

QCoro::Task<Response> UpdateManager::fetchLatestAppVersion() {
    Request request(QStringLiteral("/latestVersion"));
    request.setParam(QStringLiteral("version"), appVersion());
    request.setParam(QStringLiteral("platform"), appPlatform());
    co_return co_await request.send();
}

// Empty stands for a failed request, an unusable answer and no offer alike: exceptions are logged
// here and not passed on. The earlier offer is dropped before the request goes out, so
// _latestAppInfo holds a value only after a check that found something to announce. Versions are
// compared for equality, not order.
QCoro::Task<std::optional<AppInfo>> UpdateManager::checkForAppUpdates(bool userInitiated) {
    _latestAppInfo.reset();
    try {
        const Response response = co_await fetchLatestAppVersion();
        const auto app = response.getElement(QStringLiteral("app"));
        if (!response.success() || !app || !app->isObject()) {
            co_return std::nullopt;
        }
        const QJsonObject appObject = app->toObject();
        qCDebug(lcSession).noquote() << QStringLiteral("data: ") +
                                            QString::fromUtf8(
                                                QJsonDocument(appObject).toJson(QJsonDocument::Compact));
        AppInfo info(appObject);
        // An offer without a version names nothing the user could install.
        if (!info.version() || info.version() == appVersion()) {
            co_return std::nullopt;
        }
        // If 1.4 was announced before, an automatic check that gets 1.4 again ends here, while a
        // check the user asked for still returns it.
        if (!userInitiated && info.version() == SettingsManager::getV(latestUpdateCheckedKey)) {
            co_return std::nullopt;
        }
        _latestAppInfo = info;
        co_return info;
    } catch (const std::exception &error) {
        qCWarning(lcSession).noquote() << error.what();
    }
    co_return std::nullopt;
}

QCoro::Task<bool> UpdateManager::checkForAppUpdatesWithInfoDialog(bool userInitiated) {
    const std::optional<AppInfo> info = co_await checkForAppUpdates(userInitiated);
    if (!info || !info->version()) {
        // A user who asked is answered even without an offer: the same event goes out, with
        // _latestAppInfo left empty. An automatic check stays silent.
        if (userInitiated) {
            NotifierManager::defaultManager().notifyListeners(NotifierEvent::newAppVersionAvailable);
        }
        co_return false;
    }
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::newAppVersionAvailable);
    auto &settings = SettingsManager::defaultManager();
    // Stored after either kind of check, so an offer the user found by asking is not announced
    // again automatically.
    settings.setValue(latestUpdateCheckedKey, info->version());
    settings.save();
    co_return true;
}
