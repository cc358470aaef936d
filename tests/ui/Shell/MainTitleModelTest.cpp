#include "MainTitleModel.h"

#include "EventBus/NotifierManager.h"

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

    QStringList seen{title.text()};
    QObject::connect(&title, &MainTitleModel::textChanged, [&] { seen.append(title.text()); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() == 5; }, 5000));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("Loading data"), QStringLiteral("Loading data."),
                                 QStringLiteral("Loading data.."), QStringLiteral("Loading data..."),
                                 QStringLiteral("Loading data")}));

    publish(NotifierEvent::loadingFinished);
    EXPECT_EQ(title.text(), QStringLiteral("tavuna"));
    EXPECT_FALSE(title.animating());
}

TEST(MainTitleModel, stopsListeningWhenItGoesAway) {
    const auto before = NotifierManager::defaultManager().listenerCount(NotifierEvent::loadingStarted);
    {
        MainTitleModel title;
        EXPECT_EQ(NotifierManager::defaultManager().listenerCount(NotifierEvent::loadingStarted), before + 1);
    }
    EXPECT_EQ(NotifierManager::defaultManager().listenerCount(NotifierEvent::loadingStarted), before);
    publish(NotifierEvent::loadingStarted); // must not reach the destroyed title
}
