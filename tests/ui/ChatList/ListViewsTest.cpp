/*
 * Checks the QML parts of a list row: its height under the interface scaling, which parts of the
 * second line are visible, and the way of a picture from the server through the file cache to the
 * round view. Each test compiles small QML snippets and inspects the objects by object name, class
 * name or property. The scaling is process-wide, so it has to be set before a row is created and
 * put back to 100 afterwards. The picture tests need the certificate and the cache folder in place
 * before a URL is set.
 */
#include "../../unit/EntityManagers/StoreTest.h"
#include "QmlTestEngine.h"
#include "RoundImageView.h"

#include "Files/FileManager.h"
#include "ListImageSource.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace {

// The setting holds the percentage as text. The factor is brought up to date by the explicit
// second call, so rows created after it use the new value.
void setScaling(const char *percent) {
    auto &settings = SettingsManager::defaultManager();
    settings.setValue(QStringLiteral("uiScaling"), QString::fromLatin1(percent));
    settings.updateUIScalingFactor();
}

// Searches the whole tree below root by objectName and gives null if nothing matches.
QQuickItem *namedChild(QObject *root, const char *name) {
    return root->findChild<QQuickItem *>(QString::fromLatin1(name));
}

TEST(ListViews, rowHeightsFollowTheScaling) {
    struct Case {
        const char *percent;
        const char *source;
        qreal height;
        qreal imageSide; // 0: no picture to check
    };
    // Sizes are rounded to whole pixels: 69 at 110 percent is 75.9 and gives 76, 52 gives 57 from
    // 57.2, and 69 at 80 percent is 55.2 and gives 55.
    const Case cases[] = {
        {"100", "ListItemView {}", 69, 52},
        {"110", "ListItemView {}", 76, 57},
        {"110", "ListItemView { isUser: true }", 64, 45},
        {"110", "ListActionView {}", 64, 0},
        {"80", "ListItemView {}", 55, 0},
    };
    for (const Case &c : cases) {
        setScaling(c.percent);
        QmlTestEngine qml;
        auto row = qml.create(QByteArray("import Tavuna\n") + c.source);
        ASSERT_TRUE(row);
        auto *item = qobject_cast<QQuickItem *>(row.get());
        EXPECT_EQ(item->height(), c.height) << c.percent << " " << c.source;
        if (c.imageSide > 0) {
            const auto images = item->findChildren<QQuickItem *>();
            // QML appends a generated suffix to the class name of a component, so only the
            // beginning can be compared.
            const auto picture = std::find_if(images.begin(), images.end(), [](QQuickItem *child) {
                return QByteArray(child->metaObject()->className()).startsWith("ListImageView");
            });
            ASSERT_NE(picture, images.end());
            EXPECT_EQ((*picture)->width(), c.imageSide) << c.percent << " " << c.source;
            EXPECT_EQ((*picture)->height(), c.imageSide);
        }
    }
    setScaling("100");
}

TEST(ListViews, subLineShowsBadgeMutedBellAndSpecialStyle) {
    struct Case {
        const char *properties;
        bool badge;
        bool bell;
        bool italic;
        bool until;
    };
    // Each case sets only what it is about, so the other parts also prove that they stay hidden by
    // default. The third case has no badge text, yet the badge must show.
    const Case cases[] = {
        {"subText: 'See you'", false, false, false, false},
        {"hasBadge: true; badgeText: '3'", true, false, false, false},
        {"hasBadge: true; badgeUnimportant: true; muted: true", true, true, false, false},
        {"subTextSpecial: true; subText: 'Draft: x'", false, false, true, false},
        {"untilText: 'until 6:00 PM'", false, false, false, true},
    };
    QmlTestEngine qml;
    for (const Case &c : cases) {
        auto row = qml.create(QByteArray("import Tavuna\nListItemView { width: 400; ") + c.properties + " }");
        ASSERT_TRUE(row);
        EXPECT_EQ(namedChild(row.get(), "badge")->isVisible(), c.badge) << c.properties;
        EXPECT_EQ(namedChild(row.get(), "mutedIcon")->isVisible(), c.bell) << c.properties;
        EXPECT_EQ(namedChild(row.get(), "untilText")->isVisible(), c.until) << c.properties;
        EXPECT_EQ(namedChild(row.get(), "subText")->property("font").value<QFont>().italic(), c.italic)
            << c.properties;
    }
    auto unimportant = qml.create("import Tavuna\nListItemView { hasBadge: true; badgeUnimportant: true }");
    auto important = qml.create("import Tavuna\nListItemView { hasBadge: true }");
    // Compares the two colours with each other instead of with fixed values, so the check holds
    // for whatever colours the theme has.
    EXPECT_NE(namedChild(unimportant.get(), "badge")->property("color"),
              namedChild(important.get(), "badge")->property("color"));
}

// A loopback server that hands out one file for every URL, and a download cache of its own.
class ListImageTest : public StoreTest {
protected:
    // The server is reached over https, so its certificate authority is registered before a
    // download starts. The cache root is set before init, so that init already works on the
    // temporary folder.
    void SetUp() override {
        StoreTest::SetUp();
        ASSERT_TRUE(TrustedCertificates::addFromFile(certificates.caFile()));
        FileManager::defaultManager().setCacheRoot(cacheDir.path());
        ASSERT_TRUE(awaitTask(FileManager::defaultManager().init()));
    }

    // The server gives the same answer for every path, but the cache goes by URL. Cases with
    // different bytes therefore need different paths, or a file from an earlier case could be
    // shown.
    QString url(const char *path) const {
        return QStringLiteral("https://%1/%2").arg(server->address(), path);
    }

    // Encodes a plain red picture in memory, so the tests need no image files and can choose the
    // size.
    static std::string pngBytes(int width = 8, int height = 8) {
        QImage image(width, height, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes.toStdString();
    }

    QTemporaryDir cacheDir;
};

TEST_F(ListImageTest, showsTheDownloadedPictureOnceItArrives) {
    server->setAnswer(pngBytes());
    QmlTestEngine qml;
    auto view = qml.create(QStringLiteral("import Tavuna\nListImageView { width: 40; height: 40; "
                                          "thumbnailText: 'Bruno Berg'; thumbnailUrl: '%1' }")
                               .arg(url("u/2.png"))
                               .toUtf8());
    ASSERT_TRUE(view);
    auto *picture = view->findChild<RoundImageView *>();
    ASSERT_TRUE(picture);
    // Creating the view does not wait for the download, so the picture cannot be there yet.
    EXPECT_FALSE(picture->ready()); // the initials first
    EXPECT_TRUE(QTest::qWaitFor([&] { return picture->ready(); }, 10000));
}

// Every row keeps its picture: a large one is decoded only as large as the circle needs, a small
// one as it is.
TEST_F(ListImageTest, aPictureIsDecodedAtTheSizeOfItsCircle) {
    struct Case {
        int width, height;
        QSize decoded;
    };
    // The circle measures 40 logical pixels, which at a pixel ratio of 1.5 are 60 real ones. A
    // larger picture is reduced until its shorter side fits: at ratio 1, 600 × 300 becomes 80 ×
    // 40. The 20 × 10 picture is already smaller and is not enlarged.
    const int side = int(std::ceil(40 * qApp->devicePixelRatio()));
    for (const Case &picture : {Case{512, 512, QSize(side, side)}, Case{600, 300, QSize(2 * side, side)},
                                Case{20, 10, QSize(20, 10)}}) {
        server->setAnswer(pngBytes(picture.width, picture.height));
        QmlTestEngine qml;
        auto view = qml.create(QStringLiteral("import Tavuna\nListImageView { width: 40; height: 40; "
                                              "thumbnailText: 'Bruno Berg'; thumbnailUrl: '%1' }")
                                   .arg(url(QStringLiteral("u/%1x%2.png")
                                                .arg(picture.width)
                                                .arg(picture.height)
                                                .toUtf8()
                                                .constData()))
                                   .toUtf8());
        ASSERT_TRUE(view);
        auto *circle = view->findChild<RoundImageView *>();
        ASSERT_TRUE(QTest::qWaitFor([&] { return circle->ready(); }, 10000));
        EXPECT_EQ(circle->decodedSize(), picture.decoded) << picture.width << "x" << picture.height;
    }
}

// No picture at all, and a picture's header whose body is broken (only its decoding, away from the
// window's thread, finds that out).
TEST_F(ListImageTest, anUndecodableFileIsLoggedAndLeavesTheInitials) {
    std::string brokenBody = pngBytes(64, 64);
    // A PNG begins with 8 signature bytes. The header chunk takes 4 for its length, 4 for its
    // type, 13 for its data and 4 for its checksum, 25 in all. The first 33 bytes stay intact, so
    // the size of 64 × 64 can still be read.
    const std::size_t afterHeader = 8 + 25; // the signature and the header chunk
    for (std::size_t index = afterHeader; index < brokenBody.size(); ++index)
        brokenBody[index] = char(0x5a);
    struct Case {
        const char *name;
        std::string bytes;
    };
    for (const Case &file : {Case{"no picture", "this is no picture"}, Case{"broken body", brokenBody}}) {
        server->setAnswer(file.bytes);
        // A new capture for each case, so the line logged for the first file cannot satisfy the
        // wait for the second.
        LogCapture log;
        QmlTestEngine qml;
        auto view = qml.create(
            QStringLiteral("import Tavuna\nListImageView { width: 40; height: 40; "
                           "thumbnailText: 'Bruno Berg'; thumbnailUrl: '%1' }")
                .arg(url(QStringLiteral("u/%1.png")
                             .arg(QString::fromLatin1(file.name).replace(QLatin1Char(' '), QLatin1Char('-')))
                             .toUtf8()
                             .constData()))
                .toUtf8());
        ASSERT_TRUE(view) << file.name;
        // Waiting for the log line makes sure the attempt is over. Without it the check for a
        // picture that is not ready would pass simply because the download was still running.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return log.lines().contains(QStringLiteral("Could not read user image")); }, 10000))
            << file.name;
        auto *picture = view->findChild<RoundImageView *>();
        EXPECT_FALSE(picture->ready()) << file.name;
        const auto texts = view->findChildren<QQuickItem *>();
        // "Bruno Berg" gives "BB". The search accepts an item of any type, but it has to be
        // visible, since a hidden text would not help the reader.
        const bool initialsShown = std::any_of(texts.begin(), texts.end(), [](QQuickItem *item) {
            return item->property("text").toString() == QLatin1String("BB") && item->isVisible();
        });
        EXPECT_TRUE(initialsShown) << file.name;
    }
}

TEST_F(ListImageTest, aDownloadEndingAfterItsViewWentAwayTouchesNothing) {
    // Holding the answer keeps the download open until one of its two receivers has been
    // destroyed.
    server->holdAnswers();
    server->setAnswer(pngBytes());
    const QString thumbnail = url("u/3.png");
    auto gone = std::make_unique<ListImageSource>();
    gone->setUrl(thumbnail);
    ListImageSource staying;
    // The spy is attached before the URL is set, so no change can be missed.
    QSignalSpy changes(&staying, &ListImageSource::sourceChanged);
    staying.setUrl(thumbnail);
    // The request has to reach the server first, otherwise the source would go away before there
    // is a download to end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server->received().empty(); }, 10000));
    gone.reset();
    server->releaseAnswers();
    // Both sources use the same URL, so the signal of the remaining one shows that the download
    // has ended after the other was destroyed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changes.count() > 0; }, 10000));
    EXPECT_TRUE(staying.source().isLocalFile());
    EXPECT_EQ(staying.source().toLocalFile(),
              FileManager::defaultManager().getLocalFilePathIfExists(thumbnail));
}

} // namespace
