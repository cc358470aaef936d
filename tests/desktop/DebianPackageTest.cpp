// `cpack -G DEB` builds the package; Debian's own checks find nothing to warn about; unpacked into a
// temporary root it holds the installation below /usr, depends on the libraries the programs link
// and on the QML modules they load, and runs.
#include "InstalledTree.h"
#include "ToolRun.h"

#include <QDir>
#include <QTemporaryDir>

TEST(DebianPackageTest, UnpackedPackageHoldsTheInstallationAndRuns) {
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const ToolRun packed = runTool(
        QStringLiteral(TAVUNA_CPACK_COMMAND),
        {"-G", "DEB", "--config", TAVUNA_BUILD_DIR "/CPackConfig.cmake", "-B", scratch.filePath("out")});
    ASSERT_EQ(packed.exitCode, 0) << packed.output.toStdString() << packed.errors.toStdString();
    const QStringList packages = QDir(scratch.filePath("out")).entryList({"tavuna_*.deb"}, QDir::Files);
    ASSERT_EQ(packages.size(), 1) << packed.output.toStdString();
    const QString package = scratch.filePath("out/" + packages.first());
    EXPECT_EQ(packages.first(), QStringLiteral("tavuna_" TAVUNA_VERSION "_amd64.deb"));

    // Errors and warnings both fail; the informational tags are only hints.
    const ToolRun checked = runTool("lintian", {"--fail-on", "error,warning", package});
    EXPECT_EQ(checked.exitCode, 0) << checked.output.toStdString() << checked.errors.toStdString();
    for (const QString &line : checked.output.split('\n'))
        EXPECT_FALSE(line.startsWith("E: ") || line.startsWith("W: ")) << line.toStdString();

    const ToolRun fields = runTool("dpkg-deb", {"--field", package, "Package", "Version", "Depends"});
    EXPECT_TRUE(fields.output.contains("Package: tavuna")) << fields.output.toStdString();
    EXPECT_TRUE(fields.output.contains("Version: " TAVUNA_VERSION)) << fields.output.toStdString();
    // Found from the linked libraries, and named by hand for the modules loaded at run time.
    for (const char *dependency : {"libc6", "libqt6core6", "libqt6quick6", "libqt6keychain1", "libicu72",
                                   "qml6-module-qtquick-controls", "qml6-module-qtquick-templates"})
        EXPECT_TRUE(fields.output.contains(dependency)) << dependency << "\n" << fields.output.toStdString();

    const QString root = scratch.filePath("root");
    ASSERT_EQ(runTool("dpkg-deb", {"-x", package, root}).exitCode, 0);
    QStringList expected;
    for (const QString &file : InstalledTree::files())
        expected.append("usr/" + file);
    expected.sort();
    EXPECT_EQ(InstalledTree::filesBelow(root), expected);

    // The unit names the program where the package puts it, not where it was packed.
    EXPECT_EQ(InstalledTree::keyFileValue(root + "/usr/" + InstalledTree::serviceUnit, "ExecStart"),
              "/usr/bin/tavuna --background-check");
    EXPECT_EQ(runTool("desktop-file-validate", {root + "/usr/" + InstalledTree::desktopEntry}).exitCode, 0);

    for (const char *program : {"tavuna", "tavuna-cli"}) {
        const ToolRun version = runTool(root + "/usr/bin/" + program, {"--version"});
        EXPECT_EQ(version.exitCode, 0) << program;
        EXPECT_EQ(version.output.trimmed(), QStringLiteral("%1 " TAVUNA_VERSION).arg(program)) << program;
    }
}
