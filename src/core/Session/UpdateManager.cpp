#include "Session/UpdateManager.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/OutboxManager.h"
#include "Logging/LogCategories.h"
#include "Session/ConnectionState.h"
#include "Session/LoginManager.h"
#include "Settings/SettingsManager.h"

#include <QCoro/QCoroTimer>
#include <QVariant>
#include <exception>
#include <memory>

UpdateManager &UpdateManager::defaultManager() {
    static UpdateManager _defaultManager;
    return _defaultManager;
}

UpdateManager::UpdateManager()
    : _steps(defaultRunSteps()) {
    _runStart.start();
}

UpdateManager::~UpdateManager() {
    delete _timer;
}

namespace {
// The poll's change time is taken as seen only once the fetch of the changes got through. A fetch
// whose requests failed (a session that ended between the poll and the fetch, a lost connection)
// leaves the chat store's last-fetch time as it was; the next poll then reports the same changes
// again instead of dropping them until something else changes. A fetch that got through within
// the same second as the one before looks the same, and costs one more fetch.
QCoro::Task<> fetchChanges(qint64 changesAfter) {
    const std::optional<QString> fetchedBefore = ChatManager::defaultManager().lastFetched();
    co_await EntityManager::defaultManager().fetchAll(true);
    if (ChatManager::defaultManager().lastFetched() == fetchedBefore)
        NotificationManager::defaultManager().reportChangesAgainAfter(changesAfter);
}
} // namespace

UpdateManager::RunSteps UpdateManager::defaultRunSteps() {
    // The change time before the poll's answer was taken, for the fetch that follows it.
    auto changesAfter = std::make_shared<qint64>(0);
    return {
        [] {
            return LoginManager::defaultManager().loginIfFailed(
                [] { return NotificationManager::defaultManager().listenForNotificationUpdates(true); });
        },
        [changesAfter](const Response &response) {
            auto &notifications = NotificationManager::defaultManager();
            if (response.success())
                OutboxManager::defaultManager().resume(); // the service is reachable again
            *changesAfter = notifications.lastChangeTimestamp();
            return notifications.handleListenerResponse(response);
        },
        [changesAfter] {
            startDetached(fetchChanges(*changesAfter), QStringLiteral("fetching the changes"));
        },
        [] {
            return LoginManager::defaultManager().loginIfFailed(
                [] { return NotificationManager::defaultManager().listenForNotificationUpdates(false); });
        },
    };
}

void UpdateManager::startForegroundUpdates() {
    stopForegroundUpdates();
    qCDebug(lcSession) << "started updates";
    if (!_timer) {
        _timer = new QTimer();
        _timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(_timer, &QTimer::timeout, [this] { tick(); });
    }
    _timer->start(_timing.period);
    OutboxManager::defaultManager().resume();
}

void UpdateManager::resumeForegroundUpdates() {
    if (!_timer || !LoginManager::sid())
        return;
    startForegroundUpdates();
}

void UpdateManager::pollNow() {
    if (!_timer)
        return;
    qCDebug(lcSession) << "polling at once";
    startForegroundUpdates();
    tick(true);
}

void UpdateManager::stopForegroundUpdates() {
    if (!isRunning()) {
        return;
    }
    _timer->stop();
    _busy = false;
    _currentRunNumber = 0;
}

void UpdateManager::tick(bool atOnce) {
    if (_busy) {
        if (_runStart.elapsed() > _timing.restartAfter.count()) {
            qCDebug(lcSession) << "timer restarted!";
            // The hanging run is left alone; its number is no longer current when it ends.
            startForegroundUpdates();
        }
        return;
    }
    _runStart.restart();
    _busy = true;
    _currentRunNumber = ++_lastRunNumber;
    // While the service is not known to be reachable a held poll would hide its return until the
    // hold ends: such polls are answered at once.
    run(_currentRunNumber, atOnce || !ConnectionState::defaultState().isOnline());
}

QCoro::Task<> UpdateManager::run(quint64 runNumber, bool atOnce) {
    try {
        // Made before the co_await: a temporary task inside it is not safe with g++ 12.
        QCoro::Task<Response> polling = atOnce && _steps.pollAtOnce ? _steps.pollAtOnce() : _steps.poll();
        const Response response = co_await std::move(polling);
        // A run given up meanwhile no longer speaks for the connection: a newer one may have an answer.
        if (runNumber == _currentRunNumber)
            ConnectionState::defaultState().reportOutcome(response);
        if (response.errorCode() == Response::noAnswerCode) {
            // The busy flag stays set meanwhile, so no tick polls a dead network.
            co_await QCoro::sleepFor(_timing.pauseAfterNoAnswer);
        }
        if (_steps.reportsChange(response)) {
            _steps.startIncrementalFetch();
        }
    } catch (const std::exception &error) {
        qCWarning(lcSession).noquote() << QStringLiteral("timer failed: ") + QString::fromUtf8(error.what());
    }
    if (runNumber == _currentRunNumber) {
        _busy = false;
        _currentRunNumber = 0;
    }
}

QCoro::Task<bool> UpdateManager::onBackgroundUpdateCalled() {
    try {
        co_await LoginManager::defaultManager().login(SettingsManager::getV(SettingsManager::usernameKey),
                                                      SettingsManager::getV(SettingsManager::passwordKey));
        const Response response =
            co_await NotificationManager::defaultManager().listenForNotificationUpdates(false);
        const auto changed = response.getElement(QStringLiteral("lastNotificationChangeTimestamp"));
        const auto &lastFetched = ChatManager::defaultManager().lastFetched();
        const bool changedIsInteger = changed && changed->toVariant().userType() == QMetaType::LongLong;
        if (response.success() && changedIsInteger && lastFetched && !lastFetched->isEmpty()) {
            bool isNumber = false;
            qint64 lastFetchedSeconds = lastFetched->toLongLong(&isNumber, 10);
            if (!isNumber) {
                lastFetchedSeconds = 0;
            }
            const qint64 changedSeconds = changed->toInteger();
            if (changedSeconds >= lastFetchedSeconds) {
                co_return co_await EntityManager::defaultManager().fetchAll(true);
            }
        }
        co_return true;
    } catch (const std::exception &error) {
        qCWarning(lcSession).noquote() << error.what();
    }
    co_return false;
}
