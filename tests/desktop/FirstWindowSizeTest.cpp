// The real program's first window fits the screen's free area, title bar included, on screens where
// its usual size does not: a 1080 screen at 150 % and a small 1024 x 600 one.
#include "ToolRun.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
struct ScreenCase {
    int width;
    int height;
    const char *scaleFactor;
};

void PrintTo(const ScreenCase &screen, std::ostream *out) {
    *out << screen.width << 'x' << screen.height << " at " << screen.scaleFactor;
}

class FirstWindowSizeTest : public ::testing::TestWithParam<ScreenCase> {};
} // namespace

TEST_P(FirstWindowSizeTest, FitsTheFreeAreaWithRoomForTheTitleBar) {
    const ScreenCase &screen = GetParam();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    // The test platform's screen, of the size asked for.
    QFile configuration(scratch.filePath("screens.json"));
    ASSERT_TRUE(configuration.open(QIODevice::WriteOnly));
    configuration.write(
        QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1,)"
                       R"( "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            .arg(screen.width)
            .arg(screen.height)
            .toUtf8());
    configuration.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("TAVUNA_PASSWORD");
    environment.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + configuration.fileName());
    environment.insert("QT_SCALE_FACTOR", screen.scaleFactor);
    environment.insert("QT_LOGGING_RULES", "tavuna.ui.debug=true");
    environment.insert("TAVUNA_EXIT_AFTER_FIRST_FRAME", "1");
    // Nothing listens there; without a stored password the window asks nothing of the service.
    environment.insert("TAVUNA_SERVICE", "127.0.0.1:9");
    environment.insert("TAVUNA_API_KEY", "key");
    const ToolRun run = runTool(QStringLiteral(TAVUNA_BIN_DIR "/tavuna"),
                                {"--state-dir", scratch.filePath("state")}, environment);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    static const QRegularExpression sizes(R"(first window: (\d+)x(\d+), screen's free area: (\d+)x(\d+))");
    const QRegularExpressionMatch found = sizes.match(run.errors);
    ASSERT_TRUE(found.hasMatch()) << run.errors.toStdString();
    const int width = found.captured(1).toInt(), height = found.captured(2).toInt();
    const int freeWidth = found.captured(3).toInt(), freeHeight = found.captured(4).toInt();
    // The free area is in the window's units, so the scale factor is already in it.
    EXPECT_EQ(freeHeight, qRound(screen.height / QString(screen.scaleFactor).toDouble()));
    EXPECT_LE(height + 32, freeHeight);
    EXPECT_LE(width, freeWidth);
    EXPECT_GE(height, 300);
    EXPECT_GE(width, 300);
}

INSTANTIATE_TEST_SUITE_P(Screens, FirstWindowSizeTest,
                         ::testing::Values(ScreenCase{1920, 1080, "1.5"}, ScreenCase{1024, 600, "1"},
                                           ScreenCase{1280, 720, "2"}));
