// The image viewer window: its keys and close button in this process, and the real thing: viewer
// processes opened by the window launcher on an X server of the test's own, one replacing the other,
// and a press of Space on the keyboard closing the last.
#include "../../unit/EntityManagers/StoreTest.h"
#include "PeakMemory.h"
#include "PrivateDisplay.h"
#include "TestImages.h"

#include "GalleryController.h"
#include "Platform/ProcessWindowLauncher.h"

#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// The viewer window loaded in this process, exactly as its own process loads it.
class ViewerWindowTest : public ::testing::Test {
protected:
    // The viewer of the picture at `path`, by default a small one.
    QQuickWindow *openViewer(QString path = {}) {
        static const bool styled = [] {
            QQuickStyle::setStyle(QStringLiteral("Material"));
            return true;
        }();
        Q_UNUSED(styled);
        engine = std::make_unique<QQmlApplicationEngine>();
        engine->addImportPath(QStringLiteral("qrc:/"));
        if (path.isEmpty())
            path = picture("a.png", {300, 200});
        engine->setInitialProperties({{"imageSource", QUrl::fromLocalFile(path)}});
        engine->load(QUrl(QStringLiteral("qrc:/Tavuna/Gallery/FullScreenViewController.qml")));
        auto *window = engine->rootObjects().isEmpty()
                           ? nullptr
                           : qobject_cast<QQuickWindow *>(engine->rootObjects().first());
        EXPECT_TRUE(window && QTest::qWaitForWindowExposed(window));
        if (window)
            window->requestActivate();
        EXPECT_TRUE(window && QTest::qWaitForWindowActive(window));
        return window;
    }
    QString picture(const char *name, QSize size) const {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString path = files.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(path));
        return path;
    }

    QTemporaryDir files;
    std::unique_ptr<QQmlApplicationEngine> engine;
};

TEST_F(ViewerWindowTest, eachOfItsFourKeysClosesItOnTheNextTurnOfTheEventLoop) {
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space, Qt::Key_F11}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        QQuickWindow *window = openViewer();
        ASSERT_TRUE(window);
        QTest::keyClick(window, Qt::Key_A);
        QTest::qWait(50);
        ASSERT_TRUE(window->isVisible()) << "another key does nothing";
        // Delivered at once, without the events that QTest's key functions process afterwards.
        qt_handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
        EXPECT_TRUE(window->isVisible()) << "closed while the key was being handled";
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
    }
}

TEST_F(ViewerWindowTest, theCloseButtonSitsInTheTopRightCornerAndClosesIt) {
    QQuickWindow *window = openViewer();
    ASSERT_TRUE(window);
    auto *button = window->findChild<QQuickItem *>(QStringLiteral("closeButton"));
    ASSERT_TRUE(button);
    const QRectF place = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_EQ(place.top(), 20);
    EXPECT_EQ(window->width() - place.right(), 20);
    QTest::mouseClick(window, Qt::LeftButton, {}, place.center().toPoint());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
}

// What an Image item's status reads as: QQuickImageBase::Status.
enum ImageStatus { imageNull, imageReady, imageLoading, imageError };

TEST_F(ViewerWindowTest, aPictureOverThePixelBudgetIsNotDecodedAndTheNextViewerShowsItsPicture) {
    // 32.5 megapixels in a file of a few hundred kilobytes: decoded, 124 MiB.
    const QString huge = files.filePath(QStringLiteral("huge.png"));
    QFile file(huge);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(hugeBlackPng(5700, 5700));
    file.close();
    LogCapture log;
    const qint64 floorMiB = PeakMemory::ownMiB();

    QQuickWindow *window = openViewer(huge);
    ASSERT_TRUE(window);
    auto *image = window->findChild<QQuickItem *>(QStringLiteral("viewerImage"));
    ASSERT_TRUE(image);
    ASSERT_TRUE(QTest::qWaitFor([&] { return image->property("status").toInt() != imageLoading; }, 30000));
    EXPECT_EQ(image->property("status").toInt(), imageNull);
    EXPECT_TRUE(
        log.logged("tavuna.ui", QtWarningMsg,
                   QStringLiteral("image too large: 5700×5700 pixels (more than 32 megapixels): huge.png")))
        << log.describe();
    const qint64 peakMiB = PeakMemory::ownMiB();
    std::cout << "peak resident memory: " << peakMiB << " MiB, " << floorMiB << " MiB before the viewer\n";
    // The window and its scene graph, far below the decoded picture.
    EXPECT_LT(peakMiB - floorMiB, 64);
    qt_handleKeyEvent(window, QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));

    window = openViewer();
    ASSERT_TRUE(window);
    image = window->findChild<QQuickItem *>(QStringLiteral("viewerImage"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(QTest::qWaitFor([&] { return image->property("status").toInt() == imageReady; }, 30000));
}

// X key symbols of the keys used here.
constexpr uint32_t spaceKey = 0x20;

TEST(ViewerProcess, opensASecondInPlaceOfTheFirstAndSpaceClosesIt) {
    PrivateDisplay display;
    ASSERT_TRUE(display.running());
    // For the viewer processes; this process keeps the platform it started with.
    qputenv("DISPLAY", display.name().toLatin1());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_QUICK_BACKEND", "software");
    // No session bus for them: with a display but without a bus address they would start one.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    QTemporaryDir files;
    const QString first = files.filePath("first.png");
    const QString second = files.filePath("second.png");
    ASSERT_TRUE(QImage(QSize(640, 480), QImage::Format_RGB32).save(first));
    ASSERT_TRUE(QImage(QSize(480, 640), QImage::Format_RGB32).save(second));
    LogCapture log;
    PlatformOverride<WindowLauncher> windows(
        std::make_unique<ProcessWindowLauncher>(QStringLiteral(TAVUNA_BIN_DIR "/tavuna")));

    awaitTask(GalleryController::openViewerWindow(first, QStringLiteral("Bild 1")));
    EXPECT_EQ(windows->windowIds(), QList<qint64>({1}));
    // Shown, named and holding the keyboard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return display.focusedWindowTitle() == "Bild 1"; }, 20000))
        << display.focusedWindowTitle().toStdString();

    awaitTask(GalleryController::openViewerWindow(second, QStringLiteral("Bild 2")));
    EXPECT_TRUE(log.lines().contains("window 1 closed with exit code 0")) << "the first went when asked";
    EXPECT_EQ(windows->windowIds(), QList<qint64>({2}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.focusedWindowTitle() == "Bild 2"; }, 20000))
        << display.focusedWindowTitle().toStdString();

    display.pressKey(spaceKey);
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows->windowIds().isEmpty(); }, 10000));
    EXPECT_TRUE(log.lines().contains("window 2 closed with exit code 0"));
    EXPECT_TRUE(log.lines().filter("did not close").isEmpty());
}
TEST(ViewerProcess, aViewerThatCannotStartIsLoggedAndNothingStaysOpen) {
    LogCapture log;
    PlatformOverride<WindowLauncher> windows(
        std::make_unique<ProcessWindowLauncher>(QStringLiteral(TAVUNA_BIN_DIR "/no-such-program")));
    QElapsedTimer clock;
    clock.start();
    awaitTask(GalleryController::openViewerWindow(QStringLiteral("/p.png"), QStringLiteral("T")));
    EXPECT_LT(clock.elapsed(), 5000) << "a failed start is known at once";
    EXPECT_FALSE(log.lines().filter("opening the viewer window failed: could not start window 1").isEmpty())
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(windows->windowIds().isEmpty());
    // The next try is a new window of its own.
    awaitTask(GalleryController::openViewerWindow(QStringLiteral("/p.png"), QStringLiteral("T")));
    EXPECT_FALSE(log.lines().filter("could not start window 2").isEmpty());
}
} // namespace
