// The window's own file dialog opens where the files are likely to be: the pictures folder with
// images offered first for a picture, the home folder with any file for attachments; never the
// folder the program was started from.
#include "FileDialogRequests.h"
#include "QmlTestEngine.h"
#include "QuickWindowHelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// One row of the table at the end of the file: what is asked for, whether the home folder has a
// "Pictures" folder, and what the dialog must then offer.
struct StartCase {
    FileOpenDialog::Kind kind;
    bool picturesFolderExists;
    const char *folder; // below the home folder; "" for the home folder itself
    // A part of the first name filter, not the whole of it: "*.png" for pictures, "(*)" for any
    // file.
    const char *firstFilterHolds;
};

class FileDialogStartTest : public ::testing::TestWithParam<StartCase> {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        // The environment belongs to the whole process, so the old value is kept for TearDown to
        // put back.
        savedHome = qgetenv("HOME");
        qputenv("HOME", home.path().toLocal8Bit());
        // Without this variable the settings folder is looked up below the new HOME, so the real
        // user's folder settings cannot move the pictures folder elsewhere.
        qunsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override { qputenv("HOME", savedHome); }

    QTemporaryDir home;
    QByteArray savedHome;
};
} // namespace

TEST_P(FileDialogStartTest, OpensInTheRightFolderWithTheRightFilter) {
    const StartCase &start = GetParam();
    // The temporary home starts empty; in the second picture case it stays so, and the home folder
    // itself is expected.
    if (start.picturesFolderExists) {
        ASSERT_TRUE(QDir(home.path()).mkpath("Pictures"));
    }
    const QString expected = QDir(home.path()).filePath(QString::fromLatin1(start.folder));
    EXPECT_EQ(FileDialogRequests::startFolder(start.kind), QUrl::fromLocalFile(QDir::cleanPath(expected)));

    // This has to come before the request below, which goes to whichever dialog is current.
    FileDialogRequests::installAsFileOpenDialog();
    QmlTestEngine qml;
    const auto window = qml.create("import QtQuick\nimport Tavuna\n"
                                   "Window { width: 500; height: 500; visible: true\n  FileDialogHost {}\n}");
    ASSERT_TRUE(window);
    auto choosing = FileOpenDialog::current().chooseFiles(start.kind);
    QObject *dialog = findByName(window.get(), "fileOpenDialog");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog->property("visible").toBool(); }));
    EXPECT_EQ(dialog->property("currentFolder").toUrl(), FileDialogRequests::startFolder(start.kind));
    const QStringList filters = dialog->property("nameFilters").toStringList();
    // An empty list has to end the test here, because first() and last() need an element.
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters.first().contains(QString::fromLatin1(start.firstFilterHolds)))
        << filters.join('|').toStdString();
    EXPECT_TRUE(filters.last().contains("(*)")) << "any file can still be chosen";
    // Ends the open request with an empty result, so that it does not outlast the test.
    FileDialogRequests::instance().finish({});
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileDialogStartTest,
                         ::testing::Values(StartCase{FileOpenDialog::Kind::picture, true, "Pictures",
                                                     "*.png"},
                                           StartCase{FileOpenDialog::Kind::picture, false, "", "*.png"},
                                           StartCase{FileOpenDialog::Kind::anyFile, true, "", "(*)"}));
