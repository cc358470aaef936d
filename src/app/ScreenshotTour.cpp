#include "ScreenshotTour.h"

#include "ViewControllers/LoginController.h"

#include "Service/FileManager.h"
#include "Service/NotifierManager.h"
#include "Service/SettingsManager.h"

#include <QCoroTimer>
#include <QDebug>
#include <QDir>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <chrono>

using namespace std::chrono_literals;

namespace {
const QStringList tabNames{QStringLiteral("chats"), QStringLiteral("events"), QStringLiteral("messages"),
                           QStringLiteral("settings")};
const QStringList themes{QStringLiteral("tavunaLight"), QStringLiteral("tavunaDark")};

QString suffixOf(const QString &theme) {
    return theme == themes.last() ? QStringLiteral("dark") : QStringLiteral("light");
}

void selectTheme(const QString &theme) {
    auto &settings = SettingsManager::defaultManager();
    settings.setValue(QStringLiteral("theme"), theme);
    settings.updateTheme();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged);
}

bool save(QQuickWindow *window, const QDir &directory, const QString &name) {
    const QString path = directory.filePath(name + QStringLiteral(".png"));
    const bool saved = window->grabWindow().save(path);
    qDebug().noquote() << (saved ? "screenshot:" : "screenshot failed:") << path;
    return saved;
}

// Pictures of the rows are downloaded after the rows appear; give them time to arrive.
QCoro::Task<> waitForPictures() {
    for (int round = 0; round < 100 && FileManager::defaultManager().runningDownloadCount() > 0; ++round)
        co_await QCoro::sleepFor(100ms);
}
} // namespace

QCoro::Task<bool> runScreenshotTour(QQmlApplicationEngine *engine, QString directory) {
    const auto roots = engine->rootObjects();
    auto *window = roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
    const QDir target(directory);
    if (!window || !QDir().mkpath(directory))
        co_return false;

    auto &settings = SettingsManager::defaultManager();
    const auto username = settings.getValue(SettingsManager::usernameKey);
    const auto password = settings.getValue(SettingsManager::passwordKey);
    // The login form shows while no password is known; nothing here is saved.
    settings.setValue(SettingsManager::passwordKey, std::nullopt);
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::loginUpdated);

    bool saved = true;
    for (const QString &theme : themes) {
        selectTheme(theme);
        co_await QCoro::sleepFor(600ms);
        saved = save(window, target, QStringLiteral("login-") + suffixOf(theme)) && saved;
    }

    selectTheme(themes.first());
    const bool signedIn =
        co_await LoginController::signIn(username.value_or(QString()), password.value_or(QString()));
    if (!signedIn) {
        qDebug() << "screenshot: the sign-in failed";
        co_return false;
    }
    for (const QString &theme : themes) {
        selectTheme(theme);
        const QString suffix = suffixOf(theme);
        for (int tab = 0; tab < tabNames.size(); ++tab) {
            NotifierManager::defaultManager().showTab(tab);
            co_await QCoro::sleepFor(400ms);
            co_await waitForPictures();
            co_await QCoro::sleepFor(200ms);
            saved = save(window, target, tabNames[tab] + QLatin1Char('-') + suffix) && saved;
        }
    }
    co_return saved;
}
