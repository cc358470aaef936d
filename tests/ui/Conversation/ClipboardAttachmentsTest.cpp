/*
 * Feeds ClipboardAttachments::take with clipboard contents built in memory and looks at the files
 * it reports. A picture has to be written to the given directory as a file, local file URLs have
 * to come back as their own paths, and other contents have to give no result at all. Files planted
 * beforehand, with a chosen age, show which earlier pastes a new one clears away.
 */
#include "ClipboardAttachments.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

class ClipboardAttachmentsTest : public ::testing::Test {
protected:
    QString pastedDirectory() const { return scratch.filePath(QStringLiteral("account/pasted")); }
    // A file left from an earlier paste, last changed that many days ago.
    QString earlierPicture(const char *name, int daysAgo) {
        QDir().mkpath(pastedDirectory());
        const QString path = QDir(pastedDirectory()).filePath(QString::fromLatin1(name));
        QFile file(path);
        // The flush writes the bytes out before the time is set; left in the buffer, they would be
        // written on closing and make the file look new again.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write("png") == 3 && file.flush());
        EXPECT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo),
                                     QFileDevice::FileModificationTime));
        return path;
    }

    QTemporaryDir scratch;
};

TEST_F(ClipboardAttachmentsTest, aPictureBecomesAPngInAPrivateDirectoryAndOldPastesGo) {
    const QString old =
        earlierPicture("pasted-picture-20200101-120000.png", ClipboardAttachments::keptDays + 1);
    // Its name says 2020 like the old one's, but it was changed one day ago and must stay: the age
    // comes from the modification time, not from the name.
    const QString recent = earlierPicture("pasted-picture-20200102-120000.png", 1);
    const QString foreign = earlierPicture("notes.png", 30);
    QMimeData clipboard;
    QImage picture(64, 48, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 128));
    clipboard.setImageData(picture);

    const auto pasted = ClipboardAttachments::take(clipboard, pastedDirectory());
    ASSERT_TRUE(pasted);
    EXPECT_EQ(pasted->error, QString());
    ASSERT_EQ(pasted->files.size(), 1);
    const QString path = pasted->files.first().path;
    EXPECT_EQ(QFileInfo(path).path(), pastedDirectory());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("pasted-picture-")));
    // QImage compares the pixel format too, so the source is first converted to the format the
    // file loads with. The fill's alpha of 128 shows that transparency survives.
    EXPECT_EQ(QImage(path), picture.convertToFormat(QImage(path).format())) << "kept without loss";
    // earlierPicture already made this directory with default permissions, so take has to narrow
    // an existing one.
    EXPECT_EQ(QFileInfo(pastedDirectory()).permissions() &
                  (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther),
              QFile::Permissions());

    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(recent));
    EXPECT_TRUE(QFile::exists(foreign)) << "only pasted pictures are ours to remove";

    // A second paste in the same second gets a name of its own.
    const auto again = ClipboardAttachments::take(clipboard, pastedDirectory());
    ASSERT_TRUE(again && again->files.size() == 1);
    EXPECT_NE(again->files.first().path, path);
}

TEST_F(ClipboardAttachmentsTest, localFilesAreTakenAndEverythingElseIsLeftToTheTextField) {
    // The expected path is this very file, so a local file is reported where it lies and not under
    // a new name.
    const QString file = earlierPicture("report.pdf", 0);
    struct Case {
        const char *name;
        QList<QUrl> urls;
        QString text;
        QStringList taken; // empty: nothing taken, the text field pastes
    };
    const std::vector<Case> cases{
        {"a local file", {QUrl::fromLocalFile(file)}, {}, {file}},
        {"a local file and a web page",
         {QUrl(QStringLiteral("https://example.org/")), QUrl::fromLocalFile(file)},
         {},
         {file}},
        {"a web page",
         {QUrl(QStringLiteral("https://example.org/"))},
         QStringLiteral("https://example.org/"),
         {}},
        {"a file that is gone", {QUrl::fromLocalFile(scratch.filePath(QStringLiteral("gone.txt")))}, {}, {}},
        {"a folder", {QUrl::fromLocalFile(scratch.path())}, {}, {}},
        {"text", {}, QStringLiteral("just words"), {}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        QMimeData clipboard;
        // Only filled fields are set, so the text row offers no URL list and the folder row no
        // text of its own.
        if (!row.urls.isEmpty()) {
            clipboard.setUrls(row.urls);
        }
        if (!row.text.isEmpty()) {
            clipboard.setText(row.text);
        }
        const auto pasted = ClipboardAttachments::take(clipboard, pastedDirectory());
        QStringList taken;
        if (pasted) {
            for (const SelectedFile &selected : pasted->files) {
                taken.append(selected.path);
            }
        }
        EXPECT_EQ(taken, row.taken);
        // An empty list alone would not tell "no result" from a result without files; the caller
        // needs the former to let the text field paste.
        EXPECT_EQ(pasted.has_value(), !row.taken.isEmpty());
    }
}

} // namespace
