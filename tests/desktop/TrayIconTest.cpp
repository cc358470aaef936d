// The tray entry as a panel sees it: announced to a StatusNotifierWatcher on the private session bus,
// read and clicked over the bus like a panel does.
#include "TrayIcon.h"
#include "AwaitDBusCall.h"
#include "FakeStatusNotifierWatcher.h"

#include "EventBus/NotifierManager.h"
#include "Localization/AppLocalizations.h"
#include "Platform/DBusMenuTypes.h"
#include "Platform/StatusNotifierTypes.h"

#include <QDBusMetaType>
#include <QSignalSpy>
#include <QWindow>

namespace {
const auto itemPath = QStringLiteral("/StatusNotifierItem");
const auto itemInterface = QStringLiteral("org.kde.StatusNotifierItem");
const auto menuInterface = QStringLiteral("com.canonical.dbusmenu");

// Counts a signal of an object on the bus.
class BusSignalCounter : public QObject {
    Q_OBJECT

public:
    // Connects by signal name without a signature, and the slot takes no parameters, so arguments
    // the signal carries are dropped. Signals sent before this point are not counted: create the
    // counter before causing the change.
    BusSignalCounter(QDBusConnection connection, const QString &service, const QString &signal) {
        EXPECT_TRUE(connection.connect(service, itemPath, itemInterface, signal, this, SLOT(count())));
    }
    // A running total that is not reset between steps; it grows only while the test lets the event
    // loop run.
    int received = 0;

public slots:
    void count() { ++received; }
};

// The members outlive each tray, which is a local of a test body. That matters because the tray
// holds the address of `window` and a callback into this fixture.
class TrayIconTest : public ::testing::Test {
protected:
    // The installed language is shared by the whole process. Without putting English back, the
    // tests that run after the German one would read "Öffnen" where they expect "Open".
    void TearDown() override { AppLocalizations::install(std::make_unique<AppLocalizationsEn>()); }

    // Starts the entry and waits until the panel knows it.
    std::unique_ptr<TrayIcon> startedTray(FakeStatusNotifierWatcher &watcher) {
        // The callback reads `unread` each time it is called, so a test changes the count by
        // assigning the member, before or after the start.
        auto tray = std::make_unique<TrayIcon>(&window, icon, [this] { return unread; });
        EXPECT_TRUE(tray->start());
        // The registration reaches the watcher over the bus, so it may not be there yet when
        // start() returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.registeredItems().contains(tray->serviceName()); }));
        return tray;
    }

    QVariant itemProperty(FakeStatusNotifierWatcher &watcher, const TrayIcon &tray, const QString &name) {
        return awaitDBusProperty(watcher.connection(), tray.serviceName(), itemPath, itemInterface, name);
    }
    StatusNotifierToolTip toolTip(FakeStatusNotifierWatcher &watcher, const TrayIcon &tray) {
        // A structure inside a variant arrives as a QDBusArgument that still has to be unpacked;
        // plain strings such as "Id" can be read from the variant directly.
        return qdbus_cast<StatusNotifierToolTip>(
            itemProperty(watcher, tray, "ToolTip").value<QDBusArgument>());
    }
    StatusNotifierImages iconImages(FakeStatusNotifierWatcher &watcher, const TrayIcon &tray) {
        return qdbus_cast<StatusNotifierImages>(
            itemProperty(watcher, tray, "IconPixmap").value<QDBusArgument>());
    }
    QDBusMessage callItem(FakeStatusNotifierWatcher &watcher, const TrayIcon &tray, const QString &path,
                          const QString &interface, const QString &method, const QVariantList &arguments) {
        // The item and its menu are two objects under the same service name, so only path and
        // interface tell the calls apart.
        QDBusMessage call = QDBusMessage::createMethodCall(tray.serviceName(), path, interface, method);
        call.setArguments(arguments);
        return awaitDBusCall(watcher.connection(), call);
    }
    DBusMenuLayoutItem menuLayout(FakeStatusNotifierWatcher &watcher, const TrayIcon &tray) {
        // Asks for the tree from the root (id 0) to any depth (-1), with an empty name list for
        // all properties. The answer holds a revision and then the layout, hence two arguments and
        // index 1.
        const QDBusMessage reply =
            callItem(watcher, tray, "/MenuBar", menuInterface, "GetLayout", {0, -1, QStringList()});
        EXPECT_EQ(reply.arguments().size(), 2) << reply.errorMessage().toStdString();
        // An error reply lacks the second argument; the empty item returned instead makes the
        // callers' check for two children fail rather than reading past the end.
        return reply.arguments().size() == 2 ? qdbus_cast<DBusMenuLayoutItem>(reply.arguments().at(1))
                                             : DBusMenuLayoutItem();
    }
    void clickMenuEntry(FakeStatusNotifierWatcher &watcher, const TrayIcon &tray, int id) {
        // The argument types must match the method's signature: the data goes out as a variant,
        // hence QDBusVariant, and the timestamp is unsigned, hence 0u.
        const QDBusMessage reply =
            callItem(watcher, tray, "/MenuBar", menuInterface, "Event",
                     {id, QStringLiteral("clicked"), QVariant::fromValue(QDBusVariant(0)), 0u});
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    // A plain blue icon, so the red of the badge stands out.
    QImage icon = [] {
        QImage image(128, 128, QImage::Format_ARGB32);
        image.fill(QColor(0x24, 0x51, 0x70));
        return image;
    }();
    QWindow window;
    int unread = 0;
};

// The colour at a point of one size of the icon as the panel receives it (ARGB, big-endian).
QColor pixel(const StatusNotifierImage &image, int x, int y) {
    // Rows follow each other without padding, four bytes a pixel: (61, 16) in a 64 wide image
    // starts at byte (16 * 64 + 61) * 4 = 4340. The bytes are read as unsigned because values
    // above 127 could turn negative as char. The point must lie inside the image; nothing checks
    // it here.
    const auto *bytes = reinterpret_cast<const uchar *>(image.pixels.constData()) + (y * image.width + x) * 4;
    return QColor(bytes[1], bytes[2], bytes[3], bytes[0]);
}
} // namespace

TEST_F(TrayIconTest, PanelReadsTheCountInTheTooltipAndOnTheIcon) {
    FakeStatusNotifierWatcher watcher(true);
    // Set before the start, so the count has to show without any badge event.
    unread = 3;
    const auto tray = startedTray(watcher);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tray->hostAvailable(); }));

    EXPECT_EQ(itemProperty(watcher, *tray, "Id").toString(), "app.tavuna.desktop");
    EXPECT_EQ(itemProperty(watcher, *tray, "Status").toString(), "Active");
    EXPECT_EQ(itemProperty(watcher, *tray, "Menu").value<QDBusObjectPath>().path(), "/MenuBar");
    const StatusNotifierToolTip tip = toolTip(watcher, *tray);
    EXPECT_EQ(tip.title, "tavuna");
    EXPECT_EQ(tip.text, "3 unread");

    const StatusNotifierImages images = iconImages(watcher, *tray);
    // Stops the test here on a wrong number, since last() below needs a list that is not empty.
    ASSERT_EQ(images.size(), 4);
    for (const auto &image : images) {
        EXPECT_EQ(image.width, image.height);
        EXPECT_EQ(image.pixels.size(), image.width * image.height * 4);
    }
    // The badge's right edge, halfway down it, is red; the icon's lower left stays as it was.
    const StatusNotifierImage &largest = images.last();
    // The sizes end with the largest. The points below are chosen for 64 pixels, where x runs to
    // 63, so another size would need other points.
    EXPECT_EQ(largest.width, 64);
    const QColor badge = pixel(largest, 61, 16);
    // The plain icon has red 36 and blue 112, so it fails both limits and only the badge can pass
    // them.
    EXPECT_GT(badge.red(), 180);
    EXPECT_LT(badge.blue(), 80);
    EXPECT_EQ(pixel(largest, 4, 60), QColor(0x24, 0x51, 0x70));
}

TEST_F(TrayIconTest, ARecountRedrawsIconAndTooltipOnlyWhenTheCountChanged) {
    FakeStatusNotifierWatcher watcher(true);
    const auto tray = startedTray(watcher);
    EXPECT_EQ(toolTip(watcher, *tray).text, "Nothing unread");
    EXPECT_EQ(pixel(iconImages(watcher, *tray).last(), 61, 16), QColor(0x24, 0x51, 0x70));
    // Connected after the start, so the totals begin at zero with the tray already showing no
    // unread messages.
    BusSignalCounter newToolTip(watcher.connection(), tray->serviceName(), "NewToolTip");
    BusSignalCounter newIcon(watcher.connection(), tray->serviceName(), "NewIcon");

    struct Step {
        int unread;
        const char *text;
        int redraws;
    };
    // `redraws` is the total so far, not the number per step: the repeated 1 leaves it at 1, then
    // 250 makes it 2 and 0 makes it 3.
    const std::vector<Step> steps{
        {1, "1 unread", 1}, {1, "1 unread", 1}, {250, "250 unread", 2}, {0, "Nothing unread", 3}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.unread);
        unread = step.unread;
        // Assigning `unread` alone tells the tray nothing; this event makes it ask for the count
        // again.
        NotifierManager::defaultManager().notifyListeners(NotifierEvent::badgesShouldUpdate);
        EXPECT_EQ(toolTip(watcher, *tray).text, step.text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return newToolTip.received == step.redraws; }));
        // Has no wait of its own, so it relies on NewIcon having arrived by the time the
        // NewToolTip total is reached.
        EXPECT_EQ(newIcon.received, step.redraws);
    }
}

TEST_F(TrayIconTest, TooltipAndMenuSpeakTheUsersLanguage) {
    // Installed before the tray exists, so its first tooltip and menu are already in German.
    AppLocalizations::install(std::make_unique<AppLocalizationsDe>());
    FakeStatusNotifierWatcher watcher(true);
    unread = 2;
    const auto tray = startedTray(watcher);
    EXPECT_EQ(toolTip(watcher, *tray).text, "2 ungelesen");
    const DBusMenuLayoutItem layout = menuLayout(watcher, *tray);
    ASSERT_EQ(layout.children.size(), 2);
    EXPECT_EQ(layout.children[0].properties.value("label").toString(), "Öffnen");
    EXPECT_EQ(layout.children[1].properties.value("label").toString(), "Beenden");
    EXPECT_EQ(TrayIcon::toolTipText(0), "Nichts ungelesen");
}

TEST_F(TrayIconTest, ClickShowsOrHidesTheWindowAndTheMenuOpensOrQuits) {
    FakeStatusNotifierWatcher watcher(true);
    const auto tray = startedTray(watcher);
    QSignalSpy quit(tray.get(), &TrayIcon::quitRequested);

    const DBusMenuLayoutItem layout = menuLayout(watcher, *tray);
    EXPECT_EQ(layout.properties.value("children-display").toString(), "submenu");
    ASSERT_EQ(layout.children.size(), 2);
    EXPECT_EQ(layout.children[0].properties.value("label").toString(), "Open");
    EXPECT_EQ(layout.children[1].properties.value("label").toString(), "Quit");

    window.show();
    // The window starts visible and each click flips it. The odd number of clicks leaves it
    // hidden, so "Open" below really has to show it.
    for (bool visibleAfter : {false, true, false}) {
        callItem(watcher, *tray, itemPath, itemInterface, "Activate", {10, 10});
        EXPECT_EQ(window.isVisible(), visibleAfter);
    }
    clickMenuEntry(watcher, *tray, layout.children[0].id);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(quit.size(), 0);
    clickMenuEntry(watcher, *tray, layout.children[1].id);
    // Quitting is only a signal from the tray, which is why the test can go on using it
    // afterwards.
    EXPECT_EQ(quit.size(), 1);

    // Panels that send events in groups learn which ids are no entry.
    QList<DBusMenuEvent> events{{layout.children[0].id, "clicked", QDBusVariant(0), 0},
                                {99, "clicked", QDBusVariant(0), 0}};
    const QDBusMessage reply =
        callItem(watcher, *tray, "/MenuBar", menuInterface, "EventGroup", {QVariant::fromValue(events)});
    ASSERT_EQ(reply.arguments().size(), 1) << reply.errorMessage().toStdString();
    // Only the unknown 99 comes back; the id of "Open", sent in the same group, is not listed.
    EXPECT_EQ(qdbus_cast<QList<int>>(reply.arguments().first()), QList<int>{99});
}

TEST_F(TrayIconTest, HostAvailabilityFollowsThePanel) {
    FakeStatusNotifierWatcher watcher(false);
    // The watcher takes registrations even without a host, so the entry can be known while
    // hostAvailable() is still false.
    const auto tray = startedTray(watcher);
    QSignalSpy changed(tray.get(), &TrayIcon::hostAvailableChanged);

    watcher.setHostRegistered(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tray->hostAvailable(); }));
    watcher.setHostRegistered(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tray->hostAvailable(); }));
    // One signal for each turn, to true and back to false.
    EXPECT_EQ(changed.size(), 2);
}

TEST_F(TrayIconTest, AnnouncesItselfAgainToAPanelThatStartsLater) {
    auto watcher = std::make_unique<FakeStatusNotifierWatcher>(true);
    const auto tray = startedTray(*watcher);
    EXPECT_TRUE(QTest::qWaitFor([&] { return tray->hostAvailable(); }));

    watcher.reset(); // the panel ends
    EXPECT_TRUE(QTest::qWaitFor([&] { return !tray->hostAvailable(); }));
    watcher = std::make_unique<FakeStatusNotifierWatcher>(true);
    // The new watcher begins with an empty list and start() is not called again, so the entry must
    // have registered by itself. Comparing the whole list also rules out a second registration.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return watcher->registeredItems() == QStringList{tray->serviceName()}; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tray->hostAvailable(); }));
}

#include "TrayIconTest.moc"
