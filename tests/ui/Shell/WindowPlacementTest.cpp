/*
 * Checks where the window opens, first as plain arithmetic on rectangles and stored text, then
 * with a real window. The arithmetic tests need no window: they feed free areas and stored places
 * to WindowPlacement and compare the results. The window tests run on a private display, where the
 * screen size and scale are known, and follow a geometry through the settings into a second
 * window.
 */
#include "MainWindowFixture.h"
#include "OnPrivateDisplay.h"

#include "WindowPlacement.h"

#include "Settings/SettingsManager.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

TEST(WindowPlacementGeometry, theOpeningGeometryFitsTheFreeAreaAndKeepsAStoredPlaceOnlyWhereItFits) {
    // Height kept free above the window for its frame. The expected values use the constant
    // itself, so they hold when it changes.
    const int frame = WindowPlacement::frameAllowance;
    struct Case {
        const char *what;
        QRect available;
        std::optional<QRect> stored;
        QRect expected;
    };
    // Centring works on what is left below the frame allowance. On 2560 × 1440 the preferred 960 ×
    // 760 gives x = (2560 - 960) / 2 = 800, and y is the allowance plus half of the height that
    // remains. Where 760 does not fit, as in 720 less the allowance, the height shrinks and y is
    // the allowance alone.
    const Case cases[] = {
        {"first start on a large screen: the preferred size in the middle", QRect(0, 0, 2560, 1440),
         std::nullopt, QRect(800, frame + (1440 - frame - 760) / 2, 960, 760)},
        {"first start at 150 % on 1920 × 1080: the height the free area has", QRect(0, 0, 1280, 720),
         std::nullopt, QRect(160, frame, 960, 720 - frame)},
        {"a panel at the top takes its part", QRect(0, 32, 1280, 688), std::nullopt,
         QRect(160, 32 + frame, 960, 688 - frame)},
        {"a small screen: everything it has", QRect(0, 0, 800, 600), std::nullopt,
         QRect(0, frame, 800, 600 - frame)},
        {"stored and fitting: kept", QRect(0, 0, 1920, 1080), QRect(200, 150, 1400, 900),
         QRect(200, 150, 1400, 900)},
        {"stored on a second screen: kept there", QRect(1920, 0, 1920, 1080), QRect(2000, 100, 900, 700),
         QRect(2000, 100, 900, 700)},
        {"stored larger than the screen now is: shrunk and centred", QRect(0, 0, 1280, 720),
         QRect(0, 0, 1900, 1000), QRect(0, frame, 1280, 720 - frame)},
        {"stored where no screen is any more: centred", QRect(0, 0, 1920, 1080), QRect(2500, 300, 900, 700),
         QRect(510, frame + (1080 - frame - 700) / 2, 900, 700)},
        {"stored tiny: the smallest size", QRect(0, 0, 1920, 1080), QRect(100, 100, 50, 60),
         QRect(100, 100, WindowPlacement::smallestSize.width(), WindowPlacement::smallestSize.height())},
    };
    for (const Case &each : cases) {
        SCOPED_TRACE(each.what);
        const QRect opened = WindowPlacement::openingGeometry(each.available, each.stored);
        EXPECT_EQ(opened, each.expected)
            << opened.x() << "," << opened.y() << " " << opened.width() << "×" << opened.height();
        // Holds for every case, whatever was stored: no part of the window may open outside the
        // free area.
        EXPECT_TRUE(each.available.contains(opened));
    }
}

TEST(WindowPlacementGeometry, onlyFourWholeNumbersWithASizeAreAStoredGeometry) {
    // A negative position is valid, since a screen can lie left of or above the origin. A width or
    // height must be above zero.
    EXPECT_EQ(WindowPlacement::parse(QStringLiteral("10,-20,900,700")), QRect(10, -20, 900, 700));
    EXPECT_EQ(WindowPlacement::parse(WindowPlacement::format(QRect(3, 4, 5, 6))), QRect(3, 4, 5, 6));
    for (const char *bad :
         {"", "10,20,900", "10,20,900,700,1", "a,b,c,d", "10,20,0,700", "10,20,900,-1", "1.5,2,3,4"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(WindowPlacement::parse(QString::fromLatin1(bad)));
    }
    EXPECT_FALSE(WindowPlacement::parse(std::nullopt));
}

TEST_F(MainWindowTest, theWindowOpensNextTimeWithTheSizeAndPlaceItWasLeftIn) {
    if (!onPrivateDisplay())
        return runOnPrivateDisplay();
    openWindow();
    const QRect available = window()->screen()->availableGeometry();
    EXPECT_TRUE(available.contains(window()->geometry()))
        << WindowPlacement::format(window()->geometry()).toStdString() << " on "
        << WindowPlacement::format(available).toStdString();
    // Off-centre and smaller than the preferred size, so a window that ignored the stored value
    // would not pass by chance.
    const QRect moved(available.x() + 40, available.y() + 60, 700, 480);
    window()->setGeometry(moved);
    auto &settings = SettingsManager::defaultManager();
    // The geometry has to be in the settings before the first window goes, or the second would
    // have nothing to open with.
    ASSERT_TRUE(waitFor(
        [&] { return settings.getValue(WindowPlacement::settingsKey) == WindowPlacement::format(moved); }));

    // Destroys the first window with its engine. The settings manager outlives it and hands the
    // place on to the next.
    engine.reset();
    openWindow();
    EXPECT_EQ(window()->geometry(), moved);
}

// With 150 % on a 1920 × 1080 screen the whole window, its tab bar included, is on the screen.
TEST_F(MainWindowTest, atScale150OnA1080ScreenTheWholeWindowIsOnTheScreen) {
    if (!onPrivateDisplay()) {
        QProcessEnvironment scaled;
        scaled.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1.5"));
        return runOnPrivateDisplay(QStringLiteral("1920x1080x24"), scaled);
    }
    openWindow();
    signInThroughForm(0);
    const qreal ratio = window()->devicePixelRatio();
    ASSERT_EQ(ratio, 1.5);
    const QRect screen = window()->screen()->geometry();
    const QRect drawn = window()->frameGeometry();
    // Qt reports logical pixels. At 1.5 a width of 960 covers 1440 device pixels, and the screen
    // is 1280 × 720 logical pixels, so the frame is checked in both units.
    const QRect devicePixels(QPoint(qRound(drawn.x() * ratio), qRound(drawn.y() * ratio)),
                             QSize(qRound(drawn.width() * ratio), qRound(drawn.height() * ratio)));
    EXPECT_TRUE(QRect(0, 0, 1920, 1080).contains(devicePixels))
        << devicePixels.x() << "," << devicePixels.y() << " " << devicePixels.width() << "×"
        << devicePixels.height();
    EXPECT_TRUE(screen.contains(drawn));
    QQuickItem *tabBar = find("tabBar");
    ASSERT_TRUE(tabBar);
    // The lower edge of the tab bar in window coordinates; a larger value would mean it is cut off
    // at the bottom.
    EXPECT_LE(tabBar->mapToScene(QPointF(0, tabBar->height())).y(), window()->height());
    EXPECT_TRUE(find("mainTabs")->property("twoPanes").toBool()) << "960 of the 1280 logical pixels";
}

} // namespace
