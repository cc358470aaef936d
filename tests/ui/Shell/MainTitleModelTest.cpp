/*
 * Checks the title model without a window, by sending it loading events and connection reports and
 * reading its texts back. The events go through the shared NotifierManager and the reports through
 * the shared ConnectionState, both of which outlive the models. Each test therefore makes its own
 * model, and the connection test resets the state before and after itself.
 */
#include "MainTitleModel.h"

#include "EventBus/NotifierManager.h"
#include "Session/ConnectionState.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
void publish(NotifierEvent event) {
    NotifierManager::defaultManager().notifyListeners(event);
}
} // namespace

TEST(MainTitleModel, showsTheNameUntilAFetchStarts) {
    MainTitleModel title;
    EXPECT_EQ(title.text(), QStringLiteral("tavuna"));
    EXPECT_FALSE(title.loading());
    // An end without a start changes nothing.
    publish(NotifierEvent::loadingFinished);
    EXPECT_EQ(title.text(), QStringLiteral("tavuna"));
}

TEST(MainTitleModel, dotsCycleFromNoneToThreeWhileLoadingAndTheNameReturnsAtTheEnd) {
    MainTitleModel title;
    publish(NotifierEvent::loadingStarted);
    publish(NotifierEvent::loadingStarted); // a second start keeps the one timer
    EXPECT_TRUE(title.animating());
    EXPECT_EQ(title.text(), QStringLiteral("Loading data"));

    // The list starts with the text shown now, so five entries are that text and four changes:
    // one, two and three dots, then none again.
    QStringList seen{title.text()};
    QObject::connect(&title, &MainTitleModel::textChanged, [&] { seen.append(title.text()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 5; }, 5000));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Loading data"), QStringLiteral("Loading data."),
                                 QStringLiteral("Loading data.."), QStringLiteral("Loading data..."),
                                 QStringLiteral("Loading data")}));

    // One end is enough after two starts, so starts are not counted.
    publish(NotifierEvent::loadingFinished);
    EXPECT_EQ(title.text(), QStringLiteral("tavuna"));
    EXPECT_FALSE(title.animating());
}

TEST(MainTitleModel, stopsListeningWhenItGoesAway) {
    // Compared with a count taken beforehand, since other objects may be listening too.
    const auto before = NotifierManager::defaultManager().listenerCount(NotifierEvent::loadingStarted);
    {
        MainTitleModel title;
        EXPECT_EQ(NotifierManager::defaultManager().listenerCount(NotifierEvent::loadingStarted), before + 1);
    }
    EXPECT_EQ(NotifierManager::defaultManager().listenerCount(NotifierEvent::loadingStarted), before);
    publish(NotifierEvent::loadingStarted); // must not reach the destroyed title
}

TEST(MainTitleModel, theWindowTitleSaysOfflineOnlyWhileTheServiceCannotBeReached) {
    auto &connection = ConnectionState::defaultState();
    connection.reset();
    MainTitleModel title;
    int changes = 0;
    QObject::connect(&title, &MainTitleModel::windowTitleChanged, [&] { ++changes; });
    EXPECT_EQ(title.windowTitle(), QStringLiteral("tavuna")) << "a start still connecting";
    connection.reportOutcome(Response(Response::noAnswerCode));
    EXPECT_EQ(title.windowTitle(), QStringLiteral("tavuna – offline"));
    connection.reportTrying();
    EXPECT_EQ(title.windowTitle(), QStringLiteral("tavuna")) << "a retry on its way";
    connection.reportOutcome(Response(Response::successCode));
    EXPECT_EQ(title.windowTitle(), QStringLiteral("tavuna"));
    // Three reports give three signals: the success counts as well, though it leaves the text as
    // the retry had set it.
    EXPECT_EQ(changes, 3);
    connection.reset();
}
