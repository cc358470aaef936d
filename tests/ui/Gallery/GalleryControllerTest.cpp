// The gallery page's controller: the picture it downloads and the viewer window it opens, with the
// window launcher replaced by a recording one.
#include "../../unit/EntityManagers/StoreTest.h"
#include "../ChatList/ListRowFixtures.h"
#include "FakeWindowLauncher.h"
#include "TestImages.h"

#include "GalleryController.h"

#include "Files/FileManager.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

namespace {

// Joins a local HTTPS server, a temporary file cache and a recording window launcher, so a test
// can follow a picture from its download to the requests made for a viewer window.
class GalleryControllerTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        // The server's certificate authority has to be trusted before the first download, and the
        // cache root is set before init() runs.
        ASSERT_TRUE(TrustedCertificates::addFromFile(certificates.caFile()));
        FileManager::defaultManager().setCacheRoot(cacheDir.path());
        ASSERT_TRUE(awaitTask(FileManager::defaultManager().init()));
        useLanguage(QStringLiteral("en_US"));
    }

    // The picture of a message, as the bubble hands it to the gallery; the server answers every
    // URL with a small PNG.
    QVariantMap picture() const {
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The answer is set here, so a test has to call picture() before it expects a download to
        // succeed.
        server->setAnswer(bytes.toStdString());
        const QString base = QStringLiteral("https://%1/files/").arg(server->address());
        return {{"thumbnailUrl", base + "ab12-thumb.jpg"},
                {"imageUrl", base + "ab12.png"},
                {"filename", "Whiteboard.png"},
                {"fileHash", "ab12"}};
    }

    QTemporaryDir cacheDir;
    PlatformOverride<WindowLauncher> windows{std::make_unique<FakeWindowLauncher>()};
    // The cast holds because the override above is built with a FakeWindowLauncher.
    FakeWindowLauncher &launcher() { return static_cast<FakeWindowLauncher &>(*windows); }
};

// The viewer is asked for twice: right after setImage(), when there is no file yet and nothing may
// happen, and again once source() names the downloaded file.
TEST_F(GalleryControllerTest, thePictureIsDownloadedAndThenOpensInTheViewerInTheUsersLanguage) {
    useLanguage(QStringLiteral("de_DE"));
    GalleryController gallery;
    QSignalSpy downloaded(&gallery, &GalleryController::sourceChanged);
    gallery.setImage(picture());
    EXPECT_EQ(gallery.title(), QStringLiteral("Whiteboard.png"));
    EXPECT_TRUE(gallery.source().isEmpty());
    gallery.openViewer();
    // Gives the event loop time, so that a request made late would be recorded before the list is
    // checked.
    QTest::qWait(50);
    EXPECT_TRUE(launcher().calls.isEmpty()) << "nothing to show before the download";

    ASSERT_TRUE(QTest::qWaitFor([&] { return !gallery.source().isEmpty(); }, 10000));
    EXPECT_EQ(downloaded.size(), 1);
    const QString path = gallery.source().toLocalFile();
    ASSERT_TRUE(QImage(path).size() == QSize(40, 30)) << path.toStdString();
    gallery.openViewer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher().calls.size() == 3; }, 5000));
    // The fake counts up from 10, so its first window has id 11. The title is the German one, from
    // the language set at the start.
    EXPECT_EQ(launcher().calls, QStringList({"create " + path, "title 11 tavuna - Bildansicht", "show 11"}));
}

TEST_F(GalleryControllerTest, aNewViewerClosesTheOpenOnesFirst) {
    launcher().open = {3, 7};
    awaitTask(GalleryController::openViewerWindow(QStringLiteral("/cache/b.png"), QStringLiteral("T")));
    EXPECT_EQ(launcher().calls,
              QStringList({"close 3", "close 7", "create /cache/b.png", "title 11 T", "show 11"}));
    // The fake drops 3 and 7 when they are closed and adds the new window, so only 11 remains.
    EXPECT_EQ(launcher().open, QList<qint64>({11}));
}

// Two quick clicks on "Full screen": the second comes while the first viewer is still starting and
// is not yet among the open windows; one viewer opens, not two.
TEST_F(GalleryControllerTest, aSecondOpenWhileTheViewerStartsOpensNoSecondWindow) {
    // The fake records the create request at once but lists the window only after these 300 ms,
    // which is the gap the second call falls into.
    launcher().startTime = std::chrono::milliseconds(300);
    // A QCoro task starts running when it is called, so both calls are under way before either is
    // awaited.
    QCoro::Task<> first =
        GalleryController::openViewerWindow(QStringLiteral("/cache/b.png"), QStringLiteral("T"));
    QCoro::Task<> second =
        GalleryController::openViewerWindow(QStringLiteral("/cache/b.png"), QStringLiteral("T"));
    awaitTask(std::move(first));
    awaitTask(std::move(second));
    // Longer than the 300 ms start time, so that a second viewer, had one been started, would be
    // listed by now.
    QTest::qWait(400);
    EXPECT_EQ(launcher().open.size(), 1) << launcher().calls.join(", ").toStdString();
    EXPECT_EQ(launcher().calls.count(QStringLiteral("create /cache/b.png")), 1);

    // Once it is known, the next open replaces it.
    awaitTask(GalleryController::openViewerWindow(QStringLiteral("/cache/c.png"), QStringLiteral("T")));
    EXPECT_EQ(launcher().open.size(), 1);
    EXPECT_TRUE(launcher().calls.contains(QStringLiteral("close 11")));
}

// One step made to fail, with the requests still expected in their order and the warning that must
// be logged.
struct FailureCase {
    const char *what;
    bool listing;
    bool closing;
    bool creating;
    QStringList calls;
    const char *logged;
};

// With listing refused, windows 4 and 5 are unknown and no close is asked for. With closing
// refused, 5 is still tried after 4. With creating refused there is no id, so neither title nor
// show follows.
TEST_F(GalleryControllerTest, aFailingWindowStepIsLoggedAndTheNextStepsStillRun) {
    const FailureCase cases[] = {
        {"listing",
         true,
         false,
         false,
         {"create /p.png", "title 11 T", "show 11"},
         "listing the viewer windows failed: no list"},
        {"closing",
         false,
         true,
         false,
         {"close 4", "close 5", "create /p.png", "title 11 T", "show 11"},
         "closing viewer window 4 failed: no close"},
        {"creating",
         false,
         false,
         true,
         {"close 4", "close 5", "create /p.png"},
         "opening the viewer window failed: no window"},
    };
    for (const FailureCase &failure : cases) {
        SCOPED_TRACE(failure.what);
        FakeWindowLauncher &fake = launcher();
        // A fresh fake clears the recorded calls and flags and sets the counter back to 10, so
        // each case expects window 11. The open windows and flags are therefore set after this
        // line.
        fake = FakeWindowLauncher();
        fake.open = {4, 5};
        fake.refuseListing = failure.listing;
        fake.refuseClosing = failure.closing;
        fake.refuseCreating = failure.creating;
        LogCapture log;
        awaitTask(GalleryController::openViewerWindow(QStringLiteral("/p.png"), QStringLiteral("T")));
        EXPECT_EQ(fake.calls, failure.calls);
        EXPECT_TRUE(log.logged("tavuna.ui", QtWarningMsg, QString::fromUtf8(failure.logged)))
            << log.lines().join('\n').toStdString();
    }
}
TEST_F(GalleryControllerTest, aPictureOverThePixelBudgetIsNeverShownAndTheNextPictureIs) {
    // Called first because it sets the server's general answer; the large picture is then queued
    // for its own path only.
    const QVariantMap small = picture();
    const QString base = QStringLiteral("https://%1/files/").arg(server->address());
    // 32.5 megapixels in a file of a few hundred kilobytes.
    server->queueAnswer("/files/huge.png", hugeBlackPng(5700, 5700).toStdString());
    LogCapture log;
    GalleryController gallery;
    gallery.setImage({{"thumbnailUrl", base + "huge-thumb.jpg"},
                      {"imageUrl", base + "huge.png?session=secret"},
                      {"filename", "Huge.png"},
                      {"fileHash", "huge"}});
    // 5700 × 5700 is 32,490,000 pixels, just above the limit named in the message. The address is
    // logged without its query part, which the check for "secret" below confirms.
    const QString refusal =
        QStringLiteral("image too large: 5700×5700 pixels (more than 32 megapixels): /files/huge.png");
    // The log is what can be awaited here, since a refused picture leaves source() empty.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.logged("tavuna.ui", QtWarningMsg, refusal); }, 10000))
        << log.describe();
    EXPECT_FALSE(log.lines().join('\n').contains(QStringLiteral("secret")));
    EXPECT_TRUE(gallery.source().isEmpty());
    gallery.openViewer();
    QTest::qWait(50);
    EXPECT_TRUE(launcher().calls.isEmpty()) << "nothing to show in the viewer either";

    // The same controller is used again, to show that a refusal does not block the next picture.
    gallery.setImage(small);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !gallery.source().isEmpty(); }, 10000));
    EXPECT_EQ(QImage(gallery.source().toLocalFile()).size(), QSize(40, 30));
}

} // namespace
