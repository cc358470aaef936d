#include "DemoServiceTest.h"
#include "PrivateDisplay.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// How far two pictures of the same screen are apart.
struct Difference {
    // Share of the pixels where a colour channel differs by more than a glyph edge's shading.
    double changedShare = 1;
    // The mean difference of a channel, from 0 to 255.
    double meanChannel = 255;
};

Difference compare(const QImage &first, const QImage &second) {
    Difference difference;
    if (first.size() != second.size() || first.isNull())
        return difference;
    const QImage a = first.convertToFormat(QImage::Format_RGB32);
    const QImage b = second.convertToFormat(QImage::Format_RGB32);
    qint64 changed = 0;
    double total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int red = std::abs(qRed(rowA[x]) - qRed(rowB[x]));
            const int green = std::abs(qGreen(rowA[x]) - qGreen(rowB[x]));
            const int blue = std::abs(qBlue(rowA[x]) - qBlue(rowB[x]));
            total += red + green + blue;
            changed += std::max({red, green, blue}) > 64;
        }
    }
    const double pixels = double(a.width()) * a.height();
    difference.changedShare = changed / pixels;
    difference.meanChannel = total / (3 * pixels);
    return difference;
}

// The window drawn once with each renderer, by the screenshot tour on an X server of the test's own.
class RendererParityTest : public DemoServiceTest {
protected:
    // Runs the tour with the renderer into a folder of its own; the folder, or empty on failure.
    QString tour(const QString &renderer) {
        const QString target = pictures.filePath(renderer);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("QT_QUICK_BACKEND"));
        // Without a bus the client leaves out the desktop's notifications and keyring.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=/nonexistent"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        const auto &login = service->demoLogins().at(0);
        environment.insert(QStringLiteral("TAVUNA_PASSWORD"), QString::fromStdString(login.password));
        QProcess client;
        client.setProcessEnvironment(environment);
        client.setProcessChannelMode(QProcess::ForwardedChannels);
        client.start(QStringLiteral(TAVUNA_BIN_DIR "/tavuna"),
                     {QStringLiteral("--service"), QString::fromStdString(service->address()),
                      QStringLiteral("--ca-cert"), QString::fromStdString(service->caFile()),
                      QStringLiteral("--api-key"), QString::fromStdString(service->apiKey()),
                      QStringLiteral("--state-dir"), pictures.filePath(renderer + "-state"),
                      QStringLiteral("--user"), QString::fromStdString(login.username),
                      QStringLiteral("--renderer"), renderer, QStringLiteral("--screenshot"), target});
        const bool ended = client.waitForFinished(180000);
        EXPECT_TRUE(ended) << renderer.toStdString();
        EXPECT_EQ(client.exitCode(), 0) << renderer.toStdString();
        return ended && client.exitCode() == 0 ? target : QString();
    }

    PrivateDisplay display;
    QTemporaryDir pictures;
    QTemporaryDir runtime;
};

TEST_F(RendererParityTest, theSoftwareRendererDrawsWhatOpenGLDraws) {
    ASSERT_TRUE(display.running());
    QFile::setPermissions(runtime.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString software = tour(QStringLiteral("software"));
    const QString gl = tour(QStringLiteral("gl"));
    ASSERT_FALSE(software.isEmpty());
    ASSERT_FALSE(gl.isEmpty());
    for (const char *screen : {"login-light.png", "chats-light.png"}) {
        const QImage drawnBySoftware(QDir(software).filePath(screen));
        const QImage drawnByGl(QDir(gl).filePath(screen));
        ASSERT_FALSE(drawnBySoftware.isNull()) << screen;
        const Difference difference = compare(drawnBySoftware, drawnByGl);
        std::printf("%s: %.2f%% of the pixels differ, mean channel difference %.2f\n", screen,
                    100 * difference.changedShare, difference.meanChannel);
        // A control left out (the login button alone is about 5% of the window) or a colour that
        // differs across the screen is far above these; text drawn a shade differently is below.
        EXPECT_LT(difference.changedShare, 0.01) << screen;
        EXPECT_LT(difference.meanChannel, 2.0) << screen;
    }
}

} // namespace
