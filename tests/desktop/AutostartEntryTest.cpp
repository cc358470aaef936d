// The autostart entry as launchers read it: quoting of the program path, and files that pass the
// desktop's validator.
#include "Platform/AutostartEntry.h"

#include "InstalledTree.h"
#include "ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

TEST(AutostartEntryTest, ExecQuotesAndEscapesWhatLaunchersWouldExpand) {
    struct Case {
        QString program;
        QString exec;
    };
    const std::vector<Case> cases{
        {"/usr/bin/tavuna", "/usr/bin/tavuna"},
        {"/opt/my apps/tavuna", R"("/opt/my apps/tavuna")"},
        // Inside quotes, " ` $ and \ are escaped; the key file doubles each backslash once more.
        {R"(/home/a"b/$x/t\v)", R"("/home/a\\"b/\\$x/t\\\\v")"},
        {"/srv/100%/tavuna", "/srv/100%%/tavuna"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AutostartEntry::execValue(c.program), c.exec) << c.program.toStdString();
}

TEST(AutostartEntryTest, EntryIsWrittenValidAndRemoved) {
    // The test runs with a private config directory.
    const QString path = AutostartEntry::path();
    EXPECT_EQ(path, qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/app.tavuna.desktop.desktop");
    for (const QString &program :
         {QStringLiteral("/usr/bin/tavuna"), QStringLiteral("/opt/my apps/tavuna")}) {
        SCOPED_TRACE(program.toStdString());
        ASSERT_TRUE(AutostartEntry::write(program));
        const ToolRun validated = runTool("desktop-file-validate", {path});
        EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
        EXPECT_EQ(InstalledTree::keyFileValue(path, "Exec"), AutostartEntry::execValue(program));
        EXPECT_EQ(InstalledTree::keyFileValue(path, "Icon"), "app.tavuna.desktop");
    }
    EXPECT_TRUE(AutostartEntry::remove());
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(AutostartEntry::remove()); // nothing left to remove is no failure
}
