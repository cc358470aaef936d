// `cmake --install` into a temporary prefix: the programs, the launcher entry, the icons, the software
// centre's description and the timer units, each accepted by the desktop's own validators.
#include "InstalledTree.h"
#include "ToolRun.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {
// Each test gets a fixture, and so a fresh installation, of its own; the prefix is deleted with
// it.
class InstallTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(prefix.isValid());
        // Installing does not build, so the build directory must be complete beforehand. A failed
        // assertion here keeps the test body from running.
        const ToolRun install = runTool(QStringLiteral(TAVUNA_CMAKE_COMMAND),
                                        {"--install", TAVUNA_BUILD_DIR, "--prefix", prefix.path()});
        ASSERT_EQ(install.exitCode, 0) << install.errors.toStdString();
    }
    QString path(const QString &relative) const { return prefix.filePath(relative); }

    QTemporaryDir prefix;
};

// The times a calendar expression elapses next, as systemd reads it.
QList<QDateTime> nextElapses(const QString &expression, int count) {
    // A failed run is reported but does not stop the test; the list is then usually short or
    // empty, so callers check its size before indexing.
    const ToolRun calendar =
        runTool("systemd-analyze", {"calendar", "--iterations=" + QString::number(count), expression});
    EXPECT_EQ(calendar.exitCode, 0) << calendar.errors.toStdString();
    QList<QDateTime> times;
    // Only times followed by "UTC" match. Where the local zone differs, systemd prints each elapse
    // in both, and the local one is skipped, so an elapse is not counted twice.
    static const QRegularExpression line(R"((\d{4}-\d\d-\d\d \d\d:\d\d:\d\d) UTC)");
    for (auto match = line.globalMatch(calendar.output); match.hasNext();) {
        times.append(QDateTime::fromString(match.next().captured(1), "yyyy-MM-dd HH:mm:ss"));
    }
    return times;
}
} // namespace

TEST_F(InstallTreeTest, HoldsTheProgramsAndTheDesktopFilesAndNothingElse) {
    QStringList expected = InstalledTree::files();
    // The list comparison depends on order. A missing file fails it just as an extra one does.
    expected.sort();
    EXPECT_EQ(InstalledTree::filesBelow(prefix.path()), expected);
    for (const char *program : {"bin/tavuna", "bin/tavuna-cli"})
        EXPECT_TRUE(QFileInfo(path(program)).isExecutable()) << program;

    for (int size : {48, 128, 256}) {
        // Both %1 take the size, as in 48x48. An icon that is missing or unreadable loads as a
        // null image of size 0x0 and fails the check below.
        const QImage icon(
            path(QStringLiteral("share/icons/hicolor/%1x%1/apps/app.tavuna.desktop.png").arg(size)));
        EXPECT_EQ(icon.size(), QSize(size, size));
    }

    // The timer runs the installed program, wherever it was installed to.
    EXPECT_EQ(InstalledTree::keyFileValue(path(InstalledTree::serviceUnit), "ExecStart"),
              path("bin/tavuna") + " --background-check");

    // Starting the program from the prefix shows that the installed copy runs outside the build
    // directory.
    const ToolRun version = runTool(path("bin/tavuna"), {"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.output.trimmed(), QStringLiteral("tavuna " TAVUNA_VERSION));
}

TEST_F(InstallTreeTest, LauncherEntryPassesTheValidatorAndMatchesTheWindow) {
    const QString entry = path(InstalledTree::desktopEntry);
    const ToolRun validated = runTool("desktop-file-validate", {entry});
    EXPECT_EQ(validated.exitCode, 0);
    // The validator can print warnings and still exit with 0, so any output at all counts as a
    // failure.
    EXPECT_EQ(validated.output + validated.errors, "");
    // The icon and the D-Bus name carry the application id; X11 desktops match the window by its class.
    EXPECT_EQ(InstalledTree::keyFileValue(entry, "Icon"), "app.tavuna.desktop");
    EXPECT_EQ(InstalledTree::keyFileValue(entry, "StartupWMClass"), "tavuna");
    // A bare name, which launchers look up on PATH, unlike the full path in the service unit.
    EXPECT_EQ(InstalledTree::keyFileValue(entry, "Exec"), "tavuna");
    EXPECT_FALSE(InstalledTree::keyFileValue(entry, "Comment[de]").isEmpty());
    EXPECT_FALSE(InstalledTree::keyFileValue(entry, "Name[de]").isEmpty());
}

TEST_F(InstallTreeTest, MetainfoPassesTheValidatorAndDescribesThisRelease) {
    const QString metainfo = path(InstalledTree::metainfo);
    // Without network access the result does not depend on whether the linked pages can be
    // reached.
    const ToolRun validated = runTool("appstreamcli", {"validate", "--no-net", "--pedantic", metainfo});
    EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();

    QFile file(metainfo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    const QDomElement component = document.documentElement();
    EXPECT_EQ(component.firstChildElement("id").text(), "app.tavuna.desktop");
    // The suffix appears twice because the application id itself ends in .desktop and the
    // launchable is the file name of the launcher entry.
    EXPECT_EQ(component.firstChildElement("launchable").text(), "app.tavuna.desktop.desktop");
    // A missing element gives a null one whose text is empty, so a gap anywhere in this chain
    // fails the expectation instead of crashing.
    EXPECT_TRUE(component.firstChildElement("screenshots")
                    .firstChildElement("screenshot")
                    .firstChildElement("image")
                    .text()
                    .startsWith("https://"));
    // The newest release notes are those of the version being built.
    const QDomElement newest = component.firstChildElement("releases").firstChildElement("release");
    // The lookup takes the first release in document order, so a new release has to be added at
    // the top of the list.
    EXPECT_EQ(newest.attribute("version"), TAVUNA_VERSION);
    EXPECT_FALSE(newest.firstChildElement("description").text().trimmed().isEmpty());
}

// Every option a program's --help lists is in its manual page, and the page is of this version.
TEST_F(InstallTreeTest, ManualPagesDescribeEveryOptionOfTheirProgram) {
    for (const QString &program : {QStringLiteral("tavuna"), QStringLiteral("tavuna-cli")}) {
        const ToolRun page = runTool("gzip", {"-dc", path(InstalledTree::manualPage(program))});
        ASSERT_EQ(page.exitCode, 0) << program.toStdString();
        EXPECT_TRUE(
            page.output.startsWith(QStringLiteral(".TH %1 1 ").arg(program.toUpper()).toUtf8().constData()))
            << page.output.left(80).toStdString();
        EXPECT_TRUE(page.output.section('\n', 0, 0).contains(QStringLiteral("\"tavuna " TAVUNA_VERSION "\"")))
            << page.output.section('\n', 0, 0).toStdString();

        const ToolRun help = runTool(path("bin/" + program), {"--help"});
        ASSERT_EQ(help.exitCode, 0) << program.toStdString();
        static const QRegularExpression longOption(R"((?:^|\s|\[)--([a-z][a-z-]*))");
        QStringList options;
        for (auto match = longOption.globalMatch(help.output); match.hasNext();)
            options.append(match.next().captured(1));
        options.removeDuplicates();
        EXPECT_GE(options.size(), 8) << help.output.toStdString();
        for (const QString &option : options) {
            // Roff writes a hyphen in an option's name as \-.
            const QString written = "\\-\\-" + QString(option).replace("-", "\\-");
            EXPECT_TRUE(page.output.contains(written))
                << program.toStdString() << ": --" << option.toStdString();
        }
    }
}

// The package's own files for Debian: a machine-readable copyright file and a changelog whose newest
// entry is this version.
TEST_F(InstallTreeTest, DebianDocumentationNamesThisVersion) {
    QFile copyright(path(InstalledTree::copyright));
    ASSERT_TRUE(copyright.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copyright.readLine().startsWith(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    const ToolRun changelog = runTool("gzip", {"-dc", path(InstalledTree::changelog)});
    ASSERT_EQ(changelog.exitCode, 0);
    EXPECT_TRUE(changelog.output.startsWith("tavuna (" TAVUNA_VERSION ") "))
        << changelog.output.toStdString();
}

TEST_F(InstallTreeTest, TimerUnitsPassSystemdsCheckAndRunEveryQuarterHour) {
    // systemd checks user units against a runtime directory of the user's (the test's private one).
    const ToolRun verified = runTool("systemd-analyze", {"verify", "--user", path(InstalledTree::timerUnit),
                                                         path(InstalledTree::serviceUnit)});
    EXPECT_EQ(verified.exitCode, 0) << verified.errors.toStdString();
    // The check can also report on other units of the machine it runs on, so only messages that
    // name this unit count, even when the exit code is 0.
    EXPECT_FALSE(verified.errors.contains("tavuna-background-check")) << verified.errors.toStdString();

    const QString timer = path(InstalledTree::timerUnit);
    // Lets systemd catch up on a run that was missed while the timer was inactive, such as during
    // a shutdown.
    EXPECT_EQ(InstalledTree::keyFileValue(timer, "Persistent"), "true");
    EXPECT_EQ(InstalledTree::keyFileValue(timer, "WantedBy"), "timers.target");
    // Three elapses give two gaps to measure: 10:15, 10:30 and 10:45 would be 900 seconds apart
    // each time. Reading the expression through systemd tests its meaning, not its spelling.
    const QList<QDateTime> elapses = nextElapses(InstalledTree::keyFileValue(timer, "OnCalendar"), 3);
    ASSERT_EQ(elapses.size(), 3);
    EXPECT_EQ(elapses[0].secsTo(elapses[1]), 15 * 60);
    EXPECT_EQ(elapses[1].secsTo(elapses[2]), 15 * 60);
}
