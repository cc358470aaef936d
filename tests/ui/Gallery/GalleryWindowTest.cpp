// The gallery in the real window against the demo service: a picture sent through the composer
// is tapped in its bubble, fitted on its page, handed to the viewer window and to the browser.
#include "../Shell/MainWindowFixture.h"
#include "FakeNotificationPlatform.h"
#include "FakeWindowLauncher.h"

#include "ChatController.h"
#include "ChatListPaneWidth.h"
#include "ComposerController.h"
#include "EntityManagers/ChatManager.h"
#include "EventBus/NotifierManager.h"
#include "ImageZoom.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTest>
#include <QUrlQuery>
#include <QWheelEvent>
#include <cmath>

namespace {

class GalleryWindowTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        openWindow();
        signInThroughForm(0);
        // Pages open beside the chat list (and its divider): they are 1000 × 600.
        window()->resize(1000 + ChatListPaneWidth::defaultWidth + 1, 600);
    }

    // The thumbnail of the picture with that file name in the open conversation, or null.
    QQuickItem *thumbnail(const QString &filename) const {
        std::function<QQuickItem *(QQuickItem *)> search = [&](QQuickItem *item) -> QQuickItem * {
            if (item->objectName() == QStringLiteral("imageThumbnail") &&
                item->property("modelData").toMap().value("filename").toString() == filename)
                return item;
            for (QQuickItem *child : item->childItems()) {
                if (QQuickItem *found = search(child))
                    return found;
            }
            return nullptr;
        };
        return search(window()->contentItem());
    }

    // Pages take no input while they slide in or out.
    bool pagesSettled() const {
        return waitFor([this] { return !find("pageStack")->property("busy").toBool(); });
    }

    PlatformOverride<WindowLauncher> windows{std::make_unique<FakeWindowLauncher>()};
    PlatformOverride<UrlOpener> browser{std::make_unique<RecordingUrlOpener>()};
};

TEST_F(GalleryWindowTest, aTappedPictureIsFittedOnItsPageAndGoesToTheViewerAndTheBrowser) {
    // The user sends a large picture to the first chat, as anyone would.
    QTemporaryDir files;
    const QString sent = files.filePath(QStringLiteral("Whiteboard.png"));
    // One bit a pixel, all blank: small enough for the local service's form limit of 8 KiB.
    QImage whiteboard(4000, 3000, QImage::Format_Mono);
    whiteboard.fill(1);
    ASSERT_TRUE(whiteboard.save(sent, "PNG", 0));
    ASSERT_LT(QFileInfo(sent).size(), 5000);
    const qint64 chatId = ChatManager::defaultManager().updateOrderedEntities().first()->id();
    NotifierManager::defaultManager().showTab(0, int(chatId));
    ASSERT_TRUE(waitFor([this] { return find("chatView"); }));
    auto *chat = find("chatView")->property("controller").value<ChatController *>();
    chat->composer()->dropFiles({QUrl::fromLocalFile(sent)});
    chat->composer()->send();
    // In its bubble at the bottom of the conversation, scrolled into the window.
    ASSERT_TRUE(waitFor(
        [&] {
            // The beginning of a bottom-up list is its bottom.
            QMetaObject::invokeMethod(find("messageList"), "positionViewAtBeginning");
            QQuickItem *cell = thumbnail("Whiteboard.png");
            const QPointF centre =
                cell ? cell->mapToScene(QPointF(cell->width() / 2, cell->height() / 2)) : QPointF(-1, -1);
            return cell && QRectF(0, 0, window()->width(), 600).contains(centre);
        },
        30000));

    ASSERT_TRUE(pagesSettled());
    click(thumbnail("Whiteboard.png"));
    ASSERT_TRUE(waitFor([this] { return find("galleryView"); }));
    QQuickItem *page = find("galleryView");
    EXPECT_EQ(find("galleryTitle")->property("text").toString(), QStringLiteral("Whiteboard.png"));
    ASSERT_EQ(QSizeF(page->width(), page->height()), QSizeF(1000, 600));

    // Downloaded, then 800 × 600 on screen with 100 free on each side.
    auto *zoom = page->property("zoom").value<ImageZoom *>();
    ASSERT_TRUE(waitFor([&] { return zoom->fitted(); }, 30000));
    EXPECT_DOUBLE_EQ(zoom->scale(), 0.2);
    EXPECT_NEAR(zoom->horizontalMargin(), 500.05, 1e-9);
    EXPECT_EQ(zoom->verticalMargin(), 0);
    QQuickItem *image = find("galleryImage");
    EXPECT_EQ(image->mapRectToItem(page, QRectF(0, 0, image->width(), image->height())),
              QRectF(100, 0, 800, 600));

    ASSERT_TRUE(pagesSettled());
    click(find("fullScreenButton"));
    auto &launcher = static_cast<FakeWindowLauncher &>(*windows);
    ASSERT_TRUE(waitFor([&] { return launcher.calls.size() == 3; }));
    const QString local = launcher.calls.first().mid(QStringLiteral("create ").size());
    EXPECT_EQ(QImageReader(local).size(), QSize(4000, 3000));
    EXPECT_EQ(launcher.calls.mid(1), QStringList({"title 11 tavuna - Image view", "show 11"}));

    click(find("downloadButton"));
    auto &opened = static_cast<RecordingUrlOpener &>(*browser).opened;
    ASSERT_EQ(opened.size(), 1);
    const QUrlQuery link(opened.first());
    EXPECT_EQ(link.queryItemValue("target"), QStringLiteral("file"));
    EXPECT_EQ(link.queryItemValue("id"), page->property("image").toMap().value("fileHash").toString());
    EXPECT_FALSE(link.queryItemValue("id").isEmpty());

    // A notch of the wheel zooms in about the pointer; a drag moves the picture along.
    const QPointF centre = page->mapToScene(QPointF(500, 300));
    QWheelEvent wheel(centre, window()->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(window(), &wheel);
    const double zoomed = 0.2 * std::exp(0.2);
    EXPECT_NEAR(zoom->scale(), zoomed, 1e-9);
    EXPECT_NEAR(zoom->offset().x(), 500 - 2000 * zoomed, 1e-6) << "the point under the pointer stays";
    const QPointF before = zoom->offset();
    const QPoint pressed = centre.toPoint();
    QTest::mousePress(window(), Qt::LeftButton, {}, pressed);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(window(), pressed - QPoint(10 * step, 4 * step));
    QTest::mouseRelease(window(), Qt::LeftButton, {}, pressed - QPoint(100, 40));
    EXPECT_NEAR(zoom->offset().x(), before.x() - 100, 0.5);
    EXPECT_NEAR(zoom->offset().y(), before.y() - 40, 0.5);
    EXPECT_NEAR(zoom->scale(), zoomed, 1e-9);

    QTest::keyClick(window(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([this] { return !find("galleryView") && find("chatView"); }));
}
} // namespace
