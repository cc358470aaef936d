// What the main window starts once it is built, against the real service: the order of the steps,
// and nothing at all without a stored password.
#include "../Session/LoginManagerServiceFixture.h"
#include "EntityManagers/EntityManager.h"
#include "EventBus/NotifierManager.h"
#include "Session/Application.h"
#include "Session/LoginManager.h"
#include "Session/UpdateManager.h"

#include <QStringList>
#include <QTest>

namespace {

// The API calls in the order the service finished them ("POST /v3/login").
QStringList apiCalls(const ServiceProcess &service) {
    QStringList calls;
    for (const QString &line : QString::fromStdString(service.log()).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String(" /v3/")))
            calls.append(line.section(QLatin1String(" -> "), 0, 0));
    }
    return calls;
}

class ApplicationInit : public LoginManagerServiceFixture {
protected:
    void SetUp() override {
        LoginManagerServiceFixture::SetUp();
        NotifierManager::defaultManager().addListener(NotifierEvent::loadingStarted, onStarted);
        NotifierManager::defaultManager().addListener(NotifierEvent::loadingFinished, onFinished);
    }
    void TearDown() override {
        NotifierManager::defaultManager().removeListener(NotifierEvent::loadingStarted, onStarted);
        NotifierManager::defaultManager().removeListener(NotifierEvent::loadingFinished, onFinished);
        UpdateManager::defaultManager().stopForegroundUpdates();
        LoginManagerServiceFixture::TearDown();
    }

    void storeCredentials() {
        auto &settings = SettingsManager::defaultManager();
        settings.setValue(SettingsManager::usernameKey, username(0));
        settings.setValue(SettingsManager::passwordKey, password(0));
        ASSERT_TRUE(settings.hasLoginCredentials());
    }

    // What the full fetch found when it began and ended.
    void record(const char *step) {
        steps.append(QStringLiteral("%1 signed-in=%2 polling=%3")
                         .arg(QLatin1String(step))
                         .arg(LoginManager::sid().has_value())
                         .arg(UpdateManager::defaultManager().isRunning()));
    }
    QStringList steps;
    NotifierCallback onStarted = makeNotifierCallback([this] { record("fetch"); });
    NotifierCallback onFinished = makeNotifierCallback([this] { record("fetched"); });
};

TEST_F(ApplicationInit, SignsInThenFetchesThenPollsThenChecksTheVersion) {
    storeCredentials();
    // The window's first activation comes while the start-up is still signing in.
    UpdateManager::defaultManager().resumeForegroundUpdates();
    EXPECT_FALSE(UpdateManager::defaultManager().isRunning());

    awaitTask(Application::init());
    EXPECT_EQ(steps, QStringList({"fetch signed-in=1 polling=0", "fetched signed-in=1 polling=0"}));
    EXPECT_TRUE(UpdateManager::defaultManager().isRunning());

    // The version check is started last and not waited for.
    ASSERT_TRUE(QTest::qWaitFor([&] { return apiCalls(*service).join(' ').contains("latestVersion"); }));
    const QStringList calls = apiCalls(*service);
    EXPECT_EQ(calls.first(), "POST /v3/login") << calls.join('\n').toStdString();
    EXPECT_EQ(calls.last(), "GET /v3/latestVersion") << calls.join('\n').toStdString();
    EXPECT_GE(calls.size(), 5) << "the four requests of the full fetch lie between";
    EXPECT_FALSE(calls.join(' ').contains("/listen/")) << "the first poll is five seconds away";

    // From now on the window coming back restarts the polling.
    UpdateManager::defaultManager().stopForegroundUpdates();
    UpdateManager::defaultManager().resumeForegroundUpdates();
    EXPECT_TRUE(UpdateManager::defaultManager().isRunning());
}

TEST_F(ApplicationInit, WithoutAStoredPasswordSendsNothingAndDoesNotPoll) {
    ASSERT_FALSE(SettingsManager::defaultManager().hasLoginCredentials());
    awaitTask(Application::init());
    // The login screen is shown; the window becoming active there does not start polling either.
    UpdateManager::defaultManager().resumeForegroundUpdates();
    QTest::qWait(200);

    EXPECT_TRUE(steps.isEmpty());
    EXPECT_FALSE(UpdateManager::defaultManager().isRunning());
    EXPECT_EQ(apiCalls(*service), QStringList());
}

} // namespace
