/*
 * Checks AppStateManager through its shared instance: how it judges the window state in a process
 * that has no window, and which event updateBadges publishes on the NotifierManager hub.
 */
#include "Notifications/AppStateManager.h"
#include "EventBus/NotifierManager.h"

#include <gtest/gtest.h>

TEST(AppStateManager, ProcessWithoutWindowIsAlwaysInTheBackground) {
    // The test process has a QCoreApplication only, like the background check.
    EXPECT_TRUE(AppStateManager::defaultManager().isCurrentWindowInBackground());
}

TEST(AppStateManager, UpdateBadgesPublishesBadgesShouldUpdate) {
    int badgeUpdates = 0;
    int otherEvents = 0;
    const auto onBadges = makeNotifierCallback([&] { ++badgeUpdates; });
    // Counts separately, so a badge update that also reached the chatsUpdated listeners would be
    // noticed.
    const auto onChats = makeNotifierCallback([&] { ++otherEvents; });
    auto &hub = NotifierManager::defaultManager();
    hub.addListener(NotifierEvent::badgesShouldUpdate, onBadges);
    hub.addListener(NotifierEvent::chatsUpdated, onChats);

    AppStateManager::defaultManager().updateBadges();

    EXPECT_EQ(badgeUpdates, 1);
    EXPECT_EQ(otherEvents, 0);
}
