// The offline bar in the real window, against the real service behind a relay that can be cut off:
// it shows when the update loop finds the service gone, says so in the window's title, and goes
// away once the service answers again, by itself or through "Retry now".
#include "MainWindowFixture.h"
#include "SwitchableRelay.h"
#include "TitleWithoutCount.h"

#include "Session/ConnectionState.h"
#include "Session/UpdateManager.h"

#include <QTest>

using namespace std::chrono_literals;

namespace {

class ConnectionBarTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        relay = connectClientThroughRelay(*service);
        ConnectionState::defaultState().reset();
    }
    void TearDown() override {
        MainWindowTest::TearDown();
        UpdateManager::defaultManager().setTiming({});
        relay.reset();
    }

    void signInWithPause(std::chrono::milliseconds pause) {
        UpdateManager::defaultManager().setTiming({.period = 200ms, .pauseAfterNoAnswer = pause});
        openWindow();
        signInThroughForm(0);
        ASSERT_FALSE(barShown()) << "no bar while the service answers";
        ASSERT_EQ(titleWithoutCount(window()->title()), QStringLiteral("tavuna"));
    }

    bool barShown() const {
        QQuickItem *bar = find("connectionBar");
        return bar && bar->isVisible() && bar->height() > 0;
    }
    QString barText() const { return find("connectionBarText")->property("text").toString(); }

    void cutOffAndSeeTheBar() {
        relay->cutOff();
        ASSERT_TRUE(waitFor([this] { return barShown(); }));
        EXPECT_EQ(barText(), QStringLiteral("Offline – showing saved messages"));
        EXPECT_TRUE(find("retryNowButton")->isVisible());
        EXPECT_EQ(titleWithoutCount(window()->title()), QStringLiteral("tavuna – offline"));
        // The list stays as it was.
        EXPECT_TRUE(find("mainText"));
    }

    std::unique_ptr<SwitchableRelay> relay;
};

TEST_F(ConnectionBarTest, TheBarGoesAwayByItselfWhenTheServiceAnswersAgain) {
    signInWithPause(300ms);
    cutOffAndSeeTheBar();
    ASSERT_TRUE(relay->restore());
    EXPECT_TRUE(waitFor([this] { return !barShown(); }));
    EXPECT_EQ(titleWithoutCount(window()->title()), QStringLiteral("tavuna"));
}

TEST_F(ConnectionBarTest, RetryNowConnectsAtOnceInsteadOfWaitingOutThePause) {
    // An hour's pause: only the button can end the outage within the test.
    signInWithPause(1h);
    cutOffAndSeeTheBar();

    // Still cut off: the retry shows it is connecting and falls back to offline.
    QStringList texts;
    QObject::connect(&ConnectionState::defaultState(), &ConnectionState::stateChanged, window(),
                     [&] { texts.append(barText()); });
    click(find("retryNowButton"));
    ASSERT_TRUE(waitFor([&] { return texts.size() >= 2; }));
    EXPECT_EQ(texts.mid(0, 2), (QStringList{QStringLiteral("Connecting…"),
                                            QStringLiteral("Offline – showing saved messages")}));

    ASSERT_TRUE(relay->restore());
    click(find("retryNowButton"));
    EXPECT_TRUE(waitFor([this] { return !barShown(); }));
    EXPECT_EQ(titleWithoutCount(window()->title()), QStringLiteral("tavuna"));
}

} // namespace
