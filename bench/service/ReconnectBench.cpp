// How soon the session is online again once the service is reachable: the client core against the
// local service behind a loopback relay that is cut off and restored, with the update loop's real
// pace (a poll every 5 s, 10 s of pause after one without answer). For each way back it prints the
// median and the largest time from the service being reachable to the first answered poll:
// "Retry now", a network that comes back, and, for comparison, nothing (the loop's own pace).
//   bench-reconnect [ROUNDS]   (default 15; the loop's own pace runs a third of them)
#include "AwaitTask.h"
#include "ClientConnection.h"
#include "FakePlatform.h"
#include "ServiceProcess.h"
#include "SwitchableRelay.h"

#include "EntityManagers/EntityManager.h"
#include "Platform/NetworkReachability.h"
#include "Platform/PlatformOverride.h"
#include "Session/ConnectionState.h"
#include "Session/LoginManager.h"
#include "Session/ReconnectTriggers.h"
#include "Session/UpdateManager.h"
#include "Settings/SettingsManager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

bool waitForState(ConnectionState::State state, int milliseconds) {
    return QTest::qWaitFor([&] { return ConnectionState::defaultState().state() == state; }, milliseconds);
}

void report(const char *label, std::vector<qint64> times) {
    if (times.empty()) {
        std::printf("%-28s no round came back\n", label);
        return;
    }
    std::sort(times.begin(), times.end());
    std::printf("%-28s median %6lld ms   max %6lld ms   (%zu rounds)\n", label,
                static_cast<long long>(times[times.size() / 2]), static_cast<long long>(times.back()),
                times.size());
}

// One outage: cut off until the loop noticed, restored, then the way back; the time from restoring
// to the session being online again.
std::vector<qint64> rounds(SwitchableRelay &relay, int count, const std::function<void()> &wayBack) {
    std::vector<qint64> times;
    for (int round = 0; round < count; ++round) {
        relay.cutOff();
        if (!waitForState(ConnectionState::State::offline, 60000))
            continue;
        // The run that noticed sits in its pause now; a moment later, as a user would look.
        QTest::qWait(300);
        relay.restore();
        QElapsedTimer reachable;
        reachable.start();
        wayBack();
        if (waitForState(ConnectionState::State::online, 60000))
            times.push_back(reachable.elapsed());
        QTest::qWait(200);
    }
    return times;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication application(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    ServiceProcess service({"--seed", "demo"});
    SwitchableRelay relay(QString::fromStdString(service.host()), quint16(service.port()));
    connectClientTo(relay.address(), QString::fromStdString(service.apiKey()),
                    QString::fromStdString(service.caFile()));
    QTemporaryDir settingsDir;
    PlatformOverride<CredentialStore> credentials{std::make_unique<FakeCredentialStore>()};
    auto &settings = SettingsManager::defaultManager();
    settings.setPreferenceFile(settingsDir.filePath(QStringLiteral("settings.ini")));
    awaitTask(settings.load());
    const auto &login = service.demoLogins().at(0);
    if (!awaitTask(LoginManager::defaultManager().login(QString::fromStdString(login.username),
                                                        QString::fromStdString(login.password)))
             .success()) {
        std::fprintf(stderr, "could not sign in\n");
        return 1;
    }
    awaitTask(EntityManager::defaultManager().fetchAll());
    UpdateManager::defaultManager().startForegroundUpdates();
    ReconnectTriggers triggers(QDBusConnection(QStringLiteral("no bus")));

    std::printf("reachable again -> first answered poll (period 5 s, pause 10 s)\n");
    report("Retry now", rounds(relay, count, [] { ReconnectTriggers::retryNow(); }));
    report("network back", rounds(relay, count, [&triggers] {
               triggers.network().onReachabilityChanged(QNetworkInformation::Reachability::Disconnected);
               triggers.network().onReachabilityChanged(QNetworkInformation::Reachability::Online);
           }));
    report("the loop's own pace", rounds(relay, std::max(1, count / 3), [] {}));

    UpdateManager::defaultManager().stopForegroundUpdates();
    disconnectClient();
    return 0;
}
