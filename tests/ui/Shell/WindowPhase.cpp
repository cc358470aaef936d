/*
 * Carries a test over into a second process through environment variables: startWindowPhase writes
 * them for the child, and SetUp and openWindowAndSignIn read them there. The names on both sides
 * must match, since a missing variable reads as an empty string. The child is the same test
 * program, narrowed to one disabled test.
 */
#include "WindowPhase.h"

#include "AwaitTask.h"
#include "ClientConnection.h"
#include "ServiceProcess.h"

#include "EntityManagers/EntityManager.h"
#include "Files/FileManager.h"
#include "Settings/SettingsManager.h"
#include "Store/LocalStore.h"

#include <QCoreApplication>

void WindowPhase::SetUp() {
    const QString state = variable("WINDOW_PHASE_STATE");
    ASSERT_FALSE(state.isEmpty()) << "run by its parent test only";
    connectClientTo(variable("WINDOW_PHASE_SERVICE"), variable("WINDOW_PHASE_API_KEY"),
                    variable("WINDOW_PHASE_CA"));
    auto &settings = SettingsManager::defaultManager();
    // The file has to be named before load() reads it. Settings, cache and accounts all lie under
    // the state directory, so phases given the same directory find what an earlier one left.
    settings.setPreferenceFile(state + QStringLiteral("/settings.ini"));
    ASSERT_TRUE(awaitTask(settings.load()));
    FileManager::defaultManager().setCacheRoot(state);
    ASSERT_TRUE(awaitTask(FileManager::defaultManager().init()));
    LocalStore::defaultStore().setRoot(state + QStringLiteral("/accounts"));
}

void WindowPhase::openWindowAndSignIn() {
    openWindow();
    type(find("userField"), variable("WINDOW_PHASE_USER"), Qt::Key_Return);
    type(find("passwordField"), variable("WINDOW_PHASE_PASSWORD"), Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return find("mainTabs") && !EntityManager::defaultManager().isLoading(); }));
}

void startWindowPhase(QProcess &child, const ServiceProcess &service, const QString &state,
                      const char *fixture, const char *phase, const QProcessEnvironment &extra) {
    const auto &login = service.demoLogins().at(0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Goes in first, so the values set below win over an entry of the same name in extra.
    environment.insert(extra);
    environment.insert("WINDOW_PHASE_STATE", state);
    environment.insert("WINDOW_PHASE_SERVICE", QString::fromStdString(service.address()));
    environment.insert("WINDOW_PHASE_API_KEY", QString::fromStdString(service.apiKey()));
    environment.insert("WINDOW_PHASE_CA", QString::fromStdString(service.caFile()));
    environment.insert("WINDOW_PHASE_USER", QString::fromStdString(login.username));
    environment.insert("WINDOW_PHASE_PASSWORD", QString::fromStdString(login.password));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::SeparateChannels);
    // Returns without waiting for the child. A filter alone does not run a disabled test, hence
    // the first argument.
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_also_run_disabled_tests"),
         QStringLiteral("--gtest_filter=%1.DISABLED_%2").arg(QLatin1String(fixture), QLatin1String(phase))});
}
