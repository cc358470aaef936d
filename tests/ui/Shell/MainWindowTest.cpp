/*
 * Goes through the main window as a user meets it: signing in and out, badges, theme and scaling
 * changes, chats opened by notifications and the update dialog. Most steps act through the form,
 * the tabs or a model of the window, and the results are compared with what the shared managers
 * hold. Theme and scaling changes rebuild the window's content, so item pointers taken before one
 * are used afterwards only to tell that the old items are gone, and items are looked up again.
 */
#include "MainWindowFixture.h"

#include "AwaitTask.h"
#include "ClientConnection.h"
#include "ServicePeer.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EntityManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Session/LoginManager.h"
#include "Session/UpdateManager.h"
#include "Session/VersionDialogTexts.h"
#include "Settings/SettingsManager.h"
#include "SettingsRowsModel.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <cmath>

namespace {
QString number(int value) {
    return QString::number(value);
}
} // namespace

TEST_F(MainWindowTest, withoutStoredPasswordTheWindowShowsTheLoginForm) {
    openWindow();
    EXPECT_TRUE(find("loginView"));
    EXPECT_FALSE(find("mainTabs"));
    // The error item exists from the start and is merely hidden, so its presence alone says
    // nothing.
    EXPECT_FALSE(find("loginError")->isVisible());
}

TEST_F(MainWindowTest, wrongPasswordShowsInvalidLoginAndKeepsTheUserName) {
    openWindow();
    const auto &login = service->demoLogins().at(0);
    type(find("userField"), QString::fromStdString(login.username));
    type(find("passwordField"), QStringLiteral("not the password"));
    click(find("loginButton"));

    // The refusal comes from the service, so the checks below hold only once the error is shown.
    ASSERT_TRUE(waitFor([this] { return find("loginError")->isVisible(); }));
    EXPECT_EQ(find("userField")->property("text").toString(), QString::fromStdString(login.username));
    EXPECT_FALSE(SettingsManager::defaultManager().hasLoginCredentials());
    EXPECT_FALSE(find("mainTabs"));
}

TEST_F(MainWindowTest, signingInStoresTrimmedCredentialsAndShowsTabsWithTheStoresCounts) {
    openWindow();
    const auto &login = service->demoLogins().at(0);
    type(find("userField"),
         QStringLiteral("  ") + QString::fromStdString(login.username) + QStringLiteral(" "), Qt::Key_Return);
    // Enter in the user name field moves on to the password field.
    EXPECT_TRUE(find("passwordField")->hasActiveFocus());
    type(find("passwordField"), QString::fromStdString(login.password) + QStringLiteral("  "),
         Qt::Key_Return);
    ASSERT_TRUE(waitFor([this] { return find("mainTabs") && !EntityManager::defaultManager().isLoading(); }));

    // The blanks typed around both values must be gone from what is stored.
    const auto &settings = SettingsManager::defaultManager();
    EXPECT_EQ(settings.getValue(SettingsManager::usernameKey), QString::fromStdString(login.username));
    EXPECT_EQ(settings.getValue(SettingsManager::passwordKey), QString::fromStdString(login.password));
    EXPECT_FALSE(find("loginView"));

    // The demo team has unread chats, events and notifications for everyone.
    const int chats = ChatManager::defaultManager().unreadChatsCount();
    // The expected numbers come from the stores and not from constants, so they follow the demo
    // data.
    const int events = EventManager::defaultManager().unreadEventsCount();
    const int notifications = NotificationManager::defaultManager().unreadNotificationsCount();
    ASSERT_GT(chats, 0);
    ASSERT_GT(notifications, 0);
    EXPECT_TRUE(waitFor([&] { return tabBadge(0) == number(chats); })) << tabBadge(0).toStdString();
    // A count of 0 hides the badge, which tabBadge() gives as an empty text.
    EXPECT_EQ(tabBadge(1), events > 0 ? number(events) : QString());
    EXPECT_EQ(tabBadge(2), number(notifications));
    EXPECT_EQ(tabBadge(3), QString());
}

TEST_F(MainWindowTest, aMessageFromSomeoneElseRaisesTheChatBadgeWithoutARestart) {
    openWindow();
    signInThroughForm(0);
    const auto &other = service->demoLogins().at(1);
    // A second demo user with a connection of its own, so that the message comes from someone
    // else.
    ServicePeer peer(*service, other.username, other.password);
    const qint64 chatId = peer.directChatWith(UserManager::defaultManager().ownUserId());

    // Start from a read chat, so that one new message makes one more unread chat.
    awaitTask(ChatManager::defaultManager().marksAsRead(chatId));
    // Fetching again brings the store up to date with the chat just read, before the count is
    // taken.
    awaitTask(EntityManager::defaultManager().fetchAll());
    const int before = ChatManager::defaultManager().unreadChatsCount();
    // Other chats may still be unread, so the starting count need not be 0; the badge has to show
    // it before the message is sent.
    ASSERT_TRUE(waitFor([&] { return tabBadge(0) == (before > 0 ? number(before) : QString()); }));

    peer.postMessage(chatId, "Are you coming to the review?");
    // Nothing here asks for a fetch: the client's own updates have to bring the message, and they
    // get 30 s instead of the usual 15.
    EXPECT_TRUE(waitFor([&] { return tabBadge(0) == number(before + 1); }, 30000))
        << "badge: " << tabBadge(0).toStdString();
}

TEST_F(MainWindowTest, aThemeChangeRebuildsTheWindowOnTheTabThatWasShown) {
    openWindow();
    signInThroughForm(0);
    click(find("tab3"));
    ASSERT_EQ(NotifierManager::defaultManager().currentTabIndex(), 3);
    // Kept only to compare addresses; the rebuild destroys the object, so it must not be used
    // afterwards.
    QObject *before = find("mainTabs");

    auto &settings = SettingsManager::defaultManager();
    settings.setValue(QStringLiteral("theme"), QStringLiteral("tavunaDark"));
    settings.updateTheme();
    // The window rebuilds on this event, after the new theme has been put in place above.
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::themeChanged);

    ASSERT_TRUE(waitFor([&] { return find("mainTabs") && find("mainTabs") != before; }));
    EXPECT_EQ(find("tabs")->property("currentIndex").toInt(), 3);
    // The window's colour follows with a short animation.
    EXPECT_TRUE(waitFor([this] { return window()->color() == QColor(0xFF0E2028); }));
}

// Moving the scaling slider rebuilds the whole window; the settings open again where they were, so
// the slider just let go of is still under the pointer.
TEST_F(MainWindowTest, aScalingChangeReopensTheSettingsWhereTheyWere) {
    openWindow();
    signInThroughForm(0);
    click(find("tab3"));
    QQuickItem *list = nullptr;
    ASSERT_TRUE(waitFor([&] { return (list = find("settingsList")) != nullptr; }));
    // Looked up anew on each call, because the rebuild replaces the slider and the list may not
    // have made the row yet while it is out of view.
    const auto sliderOf = [this]() -> QQuickItem * {
        QQuickItem *row = find("settingsRow_uiScaling");
        return row ? findWhere(row, [](QQuickItem *item) { return item->objectName() == "settingSlider"; })
                   : nullptr;
    };
    // Scrolled to the end, where the scaling row is.
    const qreal end =
        list->property("originY").toReal() + list->property("contentHeight").toReal() - list->height();
    // The list has to be longer than its view, or there would be no scroll position to lose. With
    // an origin of 0, a content of 900 and a view of 600, the end is at 300.
    ASSERT_GT(end, 0);
    list->setProperty("contentY", end);
    QQuickItem *slider = nullptr;
    ASSERT_TRUE(waitFor([&] { return (slider = sliderOf()) != nullptr; }));
    // In scene coordinates, so that it can be compared with the row of the rebuilt list.
    const qreal rowTop = find("settingsRow_uiScaling")->mapToScene(QPointF(0, 0)).y();

    // From 100 (the middle of five values) to 110.
    const auto trackPoint = [](QQuickItem *on, qreal position) {
        // The track lies inside the padding: with a padding of 6 and an available width of 200,
        // position 0.75 is at x = 156.
        const qreal x =
            on->property("leftPadding").toReal() + position * on->property("availableWidth").toReal();
        return on->mapToScene(QPointF(x, on->height() / 2)).toPoint();
    };
    // Five values lie 0.25 apart, so 0.5 is the third, 100, and 0.75 the fourth, 110.
    const QPoint pressed = trackPoint(slider, 0.5), released = trackPoint(slider, 0.75);
    QObject *before = find("mainTabs");
    QTest::mousePress(window(), Qt::LeftButton, {}, pressed);
    // The pointer goes there in fifths of the way, as in a real drag; the fifth step lands exactly
    // on the release point.
    for (int step = 1; step <= 5; ++step)
        QTest::mouseMove(window(), pressed + (released - pressed) * step / 5);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, released);
    ASSERT_TRUE(waitFor([&] { return find("mainTabs") && find("mainTabs") != before; }));
    ASSERT_EQ(SettingsManager::defaultManager().getValue(QStringLiteral("uiScaling")), QStringLiteral("110"));

    // Waits for the place as well as for the row, since the row may exist before the list has
    // scrolled back. One pixel of difference is allowed for rounding.
    ASSERT_TRUE(waitFor([&] {
        QQuickItem *row = find("settingsRow_uiScaling");
        return row && std::abs(row->mapToScene(QPointF(0, 0)).y() - rowTop) <= 1;
    })) << "the scaling row moved from "
        << rowTop << " to "
        << (find("settingsRow_uiScaling") ? find("settingsRow_uiScaling")->mapToScene(QPointF(0, 0)).y() : -1)
        << "; list at " << find("settingsList")->property("contentY").toReal();
    QQuickItem *after = sliderOf();
    ASSERT_TRUE(after);
    // The release point is mapped into the new slider, whose own coordinates contains() expects.
    const QPointF pointer = after->mapFromScene(released);
    EXPECT_TRUE(after->contains(pointer)) << pointer.x() << ", " << pointer.y();
}

TEST_F(MainWindowTest, uiScalingOf110FromTheSettingsRebuildsTheListWithRowsOf76) {
    openWindow();
    signInThroughForm(0);
    ASSERT_TRUE(waitFor([this] { return find("mainText"); }));
    // A QPointer turns null when its item is destroyed, which is how the rebuild is noticed below.
    const QPointer<QQuickItem> row = find("mainText");
    // The row is the text's nearest ancestor of the list row height.
    auto rowHeight = [](QQuickItem *item) {
        // The text and its inner containers are lower than 60, a row is higher at both scalings
        // tested; without such an ancestor the result is 0.
        while (item && item->height() < 60)
            item = item->parentItem();
        return item ? item->height() : 0.0;
    };
    EXPECT_EQ(rowHeight(row), 69);

    const QPointer<QQuickItem> tabs = find("tabs");
    click(find("tab3"));
    SettingsRowsModel *rows = nullptr;
    ASSERT_TRUE(waitFor([&] { return (rows = window()->findChild<SettingsRowsModel *>()) != nullptr; }));
    const int scaling = rows->rowOf(QStringLiteral("uiScaling"));
    // The position is an index counted from 0, and 3.2 is nearest to 3. The release then settles
    // the value.
    rows->sliderMoved(scaling, 3.2); // "110" of 80, 90, 100, 110, 120
    rows->sliderReleased(scaling);

    // The window is rebuilt on the settings tab; the chat list is built again once it is shown.
    ASSERT_TRUE(waitFor([&] { return !tabs && find("tabs"); }));
    EXPECT_EQ(find("tabs")->property("currentIndex").toInt(), 3);
    EXPECT_EQ(SettingsManager::defaultManager().getValue(QStringLiteral("uiScaling")), QStringLiteral("110"));
    click(find("tab0"));
    ASSERT_TRUE(waitFor([&] { return !row && find("mainText"); }));
    // 69 at 110 percent is 75.9, rounded to 76.
    EXPECT_EQ(rowHeight(find("mainText")), 76);
}

TEST_F(MainWindowTest, aChatNotificationOpensTheChatAboveTheListAndOtherTabsClosePages) {
    openWindow();
    signInThroughForm(0);
    const qint64 chatId = ChatManager::defaultManager().updateOrderedEntities().first()->id();

    // Takes the tab and the id of the chat, without any click in the list.
    NotifierManager::defaultManager().showTab(0, int(chatId));
    ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
    EXPECT_EQ(find("chatView")->property("chatId").toLongLong(), chatId);
    // The tabs are the bottom page of the stack and the chat is the second.
    EXPECT_EQ(find("pageStack")->property("depth").toInt(), 2);

    // A second chat replaces the first rather than piling up.
    NotifierManager::defaultManager().showTab(0, int(chatId));
    EXPECT_EQ(find("pageStack")->property("depth").toInt(), 2);

    NotifierManager::defaultManager().showTab(1, int(chatId));
    // Back at depth 1, only the tabs are left.
    EXPECT_TRUE(waitFor([this] { return find("pageStack")->property("depth").toInt() == 1; }));
    EXPECT_EQ(find("tabs")->property("currentIndex").toInt(), 1);
}

TEST_F(MainWindowTest, checkingForUpdatesFromTheSettingsShowsTheNewVersionDialog) {
    // Replaces the fixture's service with one that reports 1.4.0 as the latest version. The client
    // has to be connected to it before the window opens and signs in.
    service = std::make_unique<ServiceProcess>(
        std::vector<std::string>{"--seed", "demo", "--latest-version", "1.4.0"});
    connectClientTo(*service);
    openWindow();
    signInThroughForm(0);
    const QPointer<QQuickItem> tabs = find("tabs");
    click(find("tab3"));
    SettingsRowsModel *rows = nullptr;
    ASSERT_TRUE(waitFor([&] { return (rows = window()->findChild<SettingsRowsModel *>()) != nullptr; }));
    ASSERT_TRUE(rows);
    // The row is found by its key, so the test does not depend on the order of the settings.
    rows->activate(rows->rowOf(QStringLiteral("checkForUpdates")));

    ASSERT_TRUE(waitFor([this] { return find("alertTitle") && find("alertTitle")->isVisible(); }));
    const auto info = UpdateManager::defaultManager().latestAppInfo();
    // The expected title is made from this info, so it has to be there first.
    ASSERT_TRUE(info);
    EXPECT_EQ(find("alertTitle")->property("text").toString(), versionDialogTitle(info));
    EXPECT_TRUE(versionDialogText(info).contains(QStringLiteral("1.4.0")));
}

TEST_F(MainWindowTest, loggingOutShowsTheLoginForm) {
    openWindow();
    signInThroughForm(0);
    // Logs out through the manager and not through a button; the window has to follow by itself.
    awaitTask(LoginManager::defaultManager().logout());
    EXPECT_TRUE(waitFor([this] { return find("loginView") && !find("mainTabs"); }));
}

TEST_F(MainWindowTest, storedCredentialsOpenTheTabsAtStart) {
    const auto &login = service->demoLogins().at(2);
    auto &settings = SettingsManager::defaultManager();
    // Stored before the window opens, because the first view is chosen while it loads.
    settings.setValue(SettingsManager::usernameKey, QString::fromStdString(login.username));
    settings.setValue(SettingsManager::passwordKey, QString::fromStdString(login.password));
    openWindow();
    // Checked without waiting: the tabs have to be there from the start, not after a passing login
    // form.
    EXPECT_TRUE(find("mainTabs"));
    EXPECT_FALSE(find("loginView"));
}
