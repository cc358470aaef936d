/*
 * Drives the selection of files to send through its three ways in: the open dialog, a drop and the
 * message channel. A dialog result or a channel call replaces the selection, while a drop appends
 * to it. The fixture puts a scripted dialog in place and counts the success and error callbacks,
 * which together with the error text show how a round ended. Entries known by path are read from
 * disk when getSelectedFileData is awaited; entries from the channel already carry their bytes.
 * The size limit is checked when files are chosen and again when they are read.
 */
#include "Files/FileSelectManager.h"
#include "AwaitTask.h"
#include "Platform/FileOpenDialog.h"
#include "Platform/PlatformOverride.h"

#include <QCoro/QCoroSignal>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Answers with set paths, throws, or waits until released.
class FakeFileOpenDialog : public QObject, public FileOpenDialog {
    Q_OBJECT

public:
    QStringList paths;
    std::optional<std::string> failure;
    bool waitForRelease = false;
    int opened = 0;
    // Stays empty until the dialog has been opened, so a comparison with a kind also proves that
    // it was.
    std::optional<Kind> kind;

    QCoro::Task<QStringList> chooseFiles(Kind asked) override {
        ++opened;
        kind = asked;
        // Suspends until the test emits released, which lets a test look at the manager while the
        // dialog is still open. The failure and the paths are read after that point.
        if (waitForRelease)
            co_await qCoro(this, &FakeFileOpenDialog::released);
        if (failure)
            throw std::runtime_error(*failure);
        co_return paths;
    }

signals:
    void released();
};

class FileSelection : public ::testing::Test {
protected:
    // The counts run over the whole test, so a drop that merely prepares the selection is counted
    // as a success too.
    void SetUp() override {
        manager.setSuccessCallback([this] { ++successes; });
        manager.setErrorCallback([this] { ++errors; });
    }

    // Declared before the reference that points into it and before the manager: members are built
    // in this order and destroyed in reverse, so the fake dialog outlives both.
    PlatformOverride<FileOpenDialog> dialogOverride{std::make_unique<FakeFileOpenDialog>()};
    // The cast holds because the override was given a FakeFileOpenDialog on the line above.
    FakeFileOpenDialog &dialog = static_cast<FakeFileOpenDialog &>(*dialogOverride);
    FileSelectManager manager;
    int successes = 0;
    int errors = 0;
};

// Builds entries without bytes, known by path alone; comparing with such a list therefore also
// checks that no data was attached.
QList<SelectedFile> files(std::initializer_list<const char *> paths) {
    QList<SelectedFile> list;
    for (const char *path : paths)
        list.append(SelectedFile{QString::fromUtf8(path), std::nullopt});
    return list;
}

TEST_F(FileSelection, TheDialogResultReplacesTheSelection) {
    manager.droppedFiles(files({"/home/ann/old.txt"}));
    dialog.paths = {QStringLiteral("/home/ann/a.png"), QStringLiteral("/home/ann/b.pdf")};
    EXPECT_TRUE(awaitTask(manager.showFileSelect()));
    EXPECT_EQ(manager.selectedFiles(), files({"/home/ann/a.png", "/home/ann/b.pdf"}));
    // One call for the drop and one for the dialog. Successes are counted per round, not per file,
    // or the three paths would give 3.
    EXPECT_EQ(successes, 2);
    EXPECT_EQ(errors, 0);
    EXPECT_FALSE(manager.isHandlingChannel());
}

// Attachments may be any file; a picture is asked for as such, so the dialog can offer images.
TEST_F(FileSelection, TheDialogIsToldWhatTheFilesAreFor) {
    awaitTask(manager.showFileSelect());
    EXPECT_EQ(dialog.kind, FileOpenDialog::Kind::anyFile);
    awaitTask(manager.showFileSelect(FileOpenDialog::Kind::picture));
    EXPECT_EQ(dialog.kind, FileOpenDialog::Kind::picture);
}

// The fake's untouched, empty path list stands for a cancelled dialog. The two successes are the
// drop and the cancelled round.
TEST_F(FileSelection, ACancelledDialogEmptiesTheSelectionAndStillSucceeds) {
    manager.droppedFiles(files({"/home/ann/old.txt"}));
    EXPECT_TRUE(awaitTask(manager.showFileSelect()));
    EXPECT_FALSE(manager.hasSelectedFiles());
    EXPECT_EQ(successes, 2);
}

TEST_F(FileSelection, ADialogFailureEmptiesTheSelectionAndKeepsTheError) {
    manager.droppedFiles(files({"/home/ann/old.txt"}));
    dialog.failure = "portal not reachable";
    // The result is true even though the dialog threw; the failure is told through the error
    // callback and errorText instead.
    EXPECT_TRUE(awaitTask(manager.showFileSelect()));
    EXPECT_FALSE(manager.hasSelectedFiles());
    EXPECT_EQ(manager.errorText(), QStringLiteral("portal not reachable"));
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(manager.isHandlingChannel());

    // The next attempt starts without the old error.
    dialog.failure.reset();
    // The second attempt is held open so that its state can be checked midway. The task runs at
    // once up to its first wait, so the old error is already gone when showFileSelect returns.
    dialog.waitForRelease = true;
    auto pending = manager.showFileSelect();
    EXPECT_EQ(manager.errorText(), std::nullopt);
    EXPECT_TRUE(manager.isHandlingChannel());
    // Has to come before the await below: nothing else emits the signal, so awaiting first would
    // not end.
    emit dialog.released();
    EXPECT_TRUE(awaitTask(std::move(pending)));
}

TEST_F(FileSelection, WithoutADialogSelectingFailsWithAMessage) {
    // Laid over the fixture's override, this leaves the manager with no dialog at all.
    PlatformOverride<FileOpenDialog> none{nullptr};
    awaitTask(manager.showFileSelect());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(manager.errorText().has_value());
}

TEST_F(FileSelection, AScreenClosedWhileTheDialogIsOpenIsLeftAlone) {
    dialog.waitForRelease = true;
    dialog.paths = {QStringLiteral("/home/ann/a.png")};
    auto closing = std::make_unique<FileSelectManager>();
    int calls = 0;
    closing->setSuccessCallback([&] { ++calls; });
    auto pending = closing->showFileSelect();
    // The manager goes away while its task is suspended inside the dialog, which belongs to the
    // fixture and lives on. When released, the task must finish without touching the manager: it
    // still yields true, and the callback stays uncalled.
    closing.reset();
    emit dialog.released();
    EXPECT_TRUE(awaitTask(std::move(pending)));
    EXPECT_EQ(calls, 0);
}

TEST_F(FileSelection, DropsAppendInOrderWithDuplicates) {
    manager.droppedFiles(files({"/a/one.txt", "/a/two.txt"}));
    manager.droppedFiles(files({"/a/one.txt"}));
    EXPECT_EQ(manager.selectedFiles(), files({"/a/one.txt", "/a/two.txt", "/a/one.txt"}));
    // One success per drop, although the first one brought two files.
    EXPECT_EQ(successes, 2);
}

TEST_F(FileSelection, ClearingCallsNoCallbackAndKeepsImageRemoved) {
    manager.setImageRemoved(true);
    manager.droppedFiles(files({"/a/one.txt"}));
    // The drop above has already counted one success, so the count is reset to see the effect of
    // clearing alone.
    successes = 0;
    manager.clearSelection();
    EXPECT_FALSE(manager.hasSelectedFiles());
    EXPECT_EQ(successes + errors, 0);
    EXPECT_TRUE(manager.imageRemoved());
}

struct NameCase {
    const char *path;
    // The style is passed in rather than taken from the running system, so Windows paths can be
    // checked on any platform.
    FileSelectManager::PathStyle style;
    const char *name;
};

class SelectedFileName : public ::testing::TestWithParam<NameCase> {};

// Only the name leaves the machine: a folder of the user's disk must never become an attachment name.
TEST_P(SelectedFileName, IsThePartAfterTheLastSeparator) {
    EXPECT_EQ(FileSelectManager::fileNameOf(QString::fromUtf8(GetParam().path), GetParam().style),
              QString::fromUtf8(GetParam().name));
}

using Style = FileSelectManager::PathStyle;
// In the posix style a backslash is an ordinary character, so "odd\name.txt" stays whole. In the
// windows style both slashes separate and the last one of either kind decides:
// "C:\Users/Ann\mixed.pdf" gives "mixed.pdf". A path without a separator is its own name, and an
// empty path gives an empty name.
INSTANTIATE_TEST_SUITE_P(
    Paths, SelectedFileName,
    ::testing::Values(NameCase{"/home/ann/Documents/report.pdf", Style::posix, "report.pdf"},
                      NameCase{"report.pdf", Style::posix, "report.pdf"}, NameCase{"", Style::posix, ""},
                      NameCase{"/home/ann/odd\\name.txt", Style::posix, "odd\\name.txt"},
                      NameCase{"C:\\Users\\Ann\\report.pdf", Style::windows, "report.pdf"},
                      NameCase{"C:/Users/Ann/report.pdf", Style::windows, "report.pdf"},
                      NameCase{"C:\\Users/Ann\\mixed.pdf", Style::windows, "mixed.pdf"},
                      NameCase{"report.pdf", Style::windows, "report.pdf"}));

TEST_F(FileSelection, NamesOfTheSelectionFollowItsOrder) {
    // Given in an order that sorting would change, so a sorted result would fail here.
    manager.droppedFiles(files({"/home/ann/b.png", "/tmp/a.txt"}));
    EXPECT_EQ(manager.getSelectedFilenames(),
              (QStringList{QStringLiteral("b.png"), QStringLiteral("a.txt")}));
}

TEST_F(FileSelection, DataComesFromMemoryOrDiskInSelectionOrder) {
    QTemporaryDir dir;
    const QString onDisk = dir.filePath(QStringLiteral("note.txt"));
    QFile file(onDisk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("from disk");
    // Closing writes out the buffered bytes; before that a second reader might find the file
    // empty.
    file.close();

    // The first entry has no bytes and is read through its path. The second brings its own, so
    // "x.bin" serves as a name and no such file is needed.
    manager.droppedFiles(
        {SelectedFile{onDisk, std::nullopt}, SelectedFile{QStringLiteral("x.bin"), "in memory"}});
    EXPECT_EQ(awaitTask(manager.getSelectedFileData()),
              (QList<QByteArray>{QByteArrayLiteral("from disk"), QByteArrayLiteral("in memory")}));
}

TEST_F(FileSelection, AnUnreadableFileFailsTheDataRead) {
    // The drop keeps a path that leads nowhere; the missing file comes to light when its data is
    // asked for.
    manager.droppedFiles({SelectedFile{QStringLiteral("/nonexistent/dir/gone.txt"), std::nullopt}});
    EXPECT_THROW(awaitTask(manager.getSelectedFileData()), FileReadError);
}

TEST_F(FileSelection, TheChannelDeliversNamedBytes) {
    // The channel sends a list of maps. The second one lacks a filename, which is allowed and
    // leaves the name empty.
    const QVariantList arguments{QVariantMap{{QStringLiteral("data"), QByteArrayLiteral("one")},
                                             {QStringLiteral("filename"), QStringLiteral("a.png")}},
                                 QVariantMap{{QStringLiteral("data"), QByteArrayLiteral("two")}}};
    // The coroutine uses the lambda's captures while it runs. The temporary lambda lasts to the
    // end of this full expression, and awaitTask finishes the task within it.
    awaitTask([&]() -> QCoro::Task<bool> {
        co_await manager._fileSelectHandler(QStringLiteral("filesSelected"), arguments);
        co_return true;
    }());
    EXPECT_EQ(manager.selectedFiles(), (QList<SelectedFile>{SelectedFile{QStringLiteral("a.png"), "one"},
                                                            SelectedFile{QString(), "two"}}));
    EXPECT_EQ(manager.getSelectedFilenames(), (QStringList{QStringLiteral("a.png"), QString()}));
    EXPECT_EQ(successes, 1);
}

TEST_F(FileSelection, AMalformedChannelCallTakesTheFailurePath) {
    // Four ways to be malformed: no list at all, a list holding something other than a map, a
    // filename that is a number with no data beside it, and data that is text where bytes are
    // required.
    const std::vector<QVariant> malformed{
        QVariant(QStringLiteral("a.png")),
        QVariant(QVariantList{QStringLiteral("a.png")}),
        QVariant(QVariantList{QVariantMap{{QStringLiteral("filename"), 7}}}),
        QVariant(QVariantList{QVariantMap{{QStringLiteral("data"), QStringLiteral("text, not bytes")}}}),
    };
    for (const QVariant &arguments : malformed) {
        // Refilled in every round, so the empty selection below shows that this very call emptied
        // it.
        manager.droppedFiles(files({"/a/kept-until-failure.txt"}));
        awaitTask([&]() -> QCoro::Task<bool> {
            co_await manager._fileSelectHandler(QStringLiteral("filesSelected"), arguments);
            co_return true;
        }());
        EXPECT_FALSE(manager.hasSelectedFiles()) << arguments.toString().toStdString();
        EXPECT_TRUE(manager.errorText().has_value());
    }
    EXPECT_EQ(errors, int(malformed.size()));
}

TEST_F(FileSelection, OtherChannelMethodsAreIgnored) {
    manager.droppedFiles(files({"/a/one.txt"}));
    awaitTask([&]() -> QCoro::Task<bool> {
        co_await manager._fileSelectHandler(QStringLiteral("somethingElse"), QVariantList{});
        co_return true;
    }());
    EXPECT_EQ(manager.selectedFiles(), files({"/a/one.txt"}));
    // The one call is the drop's own success; the unknown method adds none.
    EXPECT_EQ(successes + errors, 1);
    EXPECT_EQ(FileSelectManager::channelName(QStringLiteral("app.tavuna.desktop")),
              QStringLiteral("app.tavuna.desktop/files"));
}

// Files of a given size without writing them: sparse files cost nothing on disk.
class SizedFiles {
public:
    // The file lives as long as this object, whose temporary folder is removed with it, so the
    // object must outlast any reading of the paths.
    QString make(const char *name, qint64 size) {
        const QString path = _dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return path;
    }

private:
    QTemporaryDir _dir;
};

TEST_F(FileSelection, FilesOverTheServicesLimitAreRefusedWhenChosenAndTheRestKept) {
    SizedFiles sized;
    const QString small = sized.make("notes.txt", 10);
    const QString atLimit = sized.make("exactly.bin", FileSelectManager::maxFileBytes);
    const QString large = sized.make("holiday.mov", FileSelectManager::maxFileBytes + 1);
    // The limit is inclusive: a file of exactly maxFileBytes passes and one byte more is refused.
    // The refused file stands in the middle to show that those after it are still taken.
    dialog.paths = {small, large, atLimit};

    EXPECT_TRUE(awaitTask(manager.showFileSelect()));
    EXPECT_EQ(manager.getSelectedFilenames(), QStringList({"notes.txt", "exactly.bin"}));
    // A mixed round calls both callbacks once: success for what was kept, error for what was
    // refused.
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(errors, 1);
    ASSERT_TRUE(manager.errorText().has_value());
    EXPECT_TRUE(manager.errorText()->contains("holiday.mov")) << manager.errorText()->toStdString();
    EXPECT_TRUE(manager.errorText()->contains("25 MB")) << manager.errorText()->toStdString();

    // A drop adds what fits to the selection and reports the rest the same way.
    manager.droppedFiles({SelectedFile{large, std::nullopt}, SelectedFile{small, std::nullopt}});
    EXPECT_EQ(manager.getSelectedFilenames(), QStringList({"notes.txt", "exactly.bin", "notes.txt"}));
    EXPECT_EQ(errors, 2);
}

TEST_F(FileSelection, BytesFromTheChannelOverTheLimitAreRefused) {
    // Channel entries have no file to measure, so the limit is applied to the length of the bytes
    // themselves.
    const QVariantList entries{
        QVariantMap{{"filename", "big.bin"}, {"data", QByteArray(FileSelectManager::maxFileBytes + 1, 'x')}},
        QVariantMap{{"filename", "small.bin"}, {"data", QByteArray("ok")}}};
    awaitTask(manager._fileSelectHandler(QStringLiteral("filesSelected"), entries));
    EXPECT_EQ(manager.getSelectedFilenames(), QStringList({"small.bin"}));
    EXPECT_EQ(errors, 1);
}

// A file that grew past the limit after it was chosen, or a device that never ends, is read no
// further than one byte past the limit, and then nothing of it is handed out.
TEST_F(FileSelection, AFileThatOutgrowsTheLimitBeforeSendingIsNotRead) {
    SizedFiles sized;
    const QString growing = sized.make("log.txt", 100);
    manager.droppedFiles({SelectedFile{growing, std::nullopt}});
    // The file had 100 bytes when it was dropped and passed the check there; growing it afterwards
    // leaves the check at reading time as the one that must catch it.
    ASSERT_TRUE(QFile(growing).resize(FileSelectManager::maxFileBytes + 1));
    EXPECT_THROW(awaitTask(manager.getSelectedFileData()), FileReadError);

    // Removes the grown file first, since it would fail the next read by itself and hide how the
    // device is handled.
    manager.clearSelection();
    manager.droppedFiles({SelectedFile{QStringLiteral("/dev/zero"), std::nullopt}});
    ASSERT_TRUE(manager.hasSelectedFiles()) << "a device has no size to check when it is chosen";
    EXPECT_THROW(awaitTask(manager.getSelectedFileData()), FileReadError);
}

} // namespace

#include "FileSelectManagerTest.moc"
