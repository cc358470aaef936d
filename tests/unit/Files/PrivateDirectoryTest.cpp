/*
 * Tries PrivateDirectory::ensure on real directories inside a temporary workspace. It returns
 * nothing when the directory exists, belongs to the expected user and has mode 0700, creating or
 * closing it as needed; otherwise it returns a message naming the path. Links, plain files and
 * directories of another owner are refused, and a link's target must keep its mode.
 */
#include "Files/PrivateDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses lstat, so a link would report its own mode and not its target's. The mask drops the file
// type bits: a directory with status 040700 gives 0700.
int modeOf(const QString &path) {
    struct stat status {};
    EXPECT_EQ(::lstat(QFile::encodeName(path).constData(), &status), 0);
    return status.st_mode & 07777;
}

class PrivateDirectoryTest : public ::testing::Test {
protected:
    QString path(const char *name) const { return workspace.filePath(QString::fromLatin1(name)); }
    QTemporaryDir workspace;
};

TEST_F(PrivateDirectoryTest, IsCreatedWithItsParentsClosedToOthers) {
    const QString directory = path("a/b/images");
    EXPECT_EQ(PrivateDirectory::ensure(directory), std::nullopt);
    EXPECT_TRUE(QFileInfo(directory).isDir());
    EXPECT_EQ(modeOf(directory), 0700);
    // Asking again finds it as it should be.
    EXPECT_EQ(PrivateDirectory::ensure(directory), std::nullopt);
}

// A cache made by an earlier version was readable by everyone.
TEST_F(PrivateDirectoryTest, AnOwnDirectoryOpenToOthersIsClosed) {
    const QString directory = path("images");
    ASSERT_TRUE(QDir().mkdir(directory));
    // Set explicitly because the mode given by mkdir is narrowed by the process's umask.
    ASSERT_EQ(::chmod(QFile::encodeName(directory).constData(), 0777), 0);
    EXPECT_EQ(PrivateDirectory::ensure(directory), std::nullopt);
    EXPECT_EQ(modeOf(directory), 0700);
}

struct RefusedCase {
    const char *name;
    // A plain function pointer, so the lambdas below can be stored as long as they capture
    // nothing; both paths reach them as arguments.
    void (*prepare)(const QString &directory, const QString &elsewhere);
    bool anotherOwner;
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
void PrintTo(const RefusedCase &value, std::ostream *out) {
    *out << value.name;
}

// Takes the parameter interface alone, because TestWithParam would bring in a second Test base
// beside the fixture's.
class RefusedDirectory : public PrivateDirectoryTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedDirectory, IsReportedAndLeftAsItWas) {
    const QString directory = path("images");
    const QString elsewhere = path("elsewhere");
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    // Differs from 0700 on purpose: if ensure followed the link and closed the target, the final
    // check would see the change.
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0755), 0);
    GetParam().prepare(directory, elsewhere);

    // Giving a directory to another user needs privileges, so the expectation is shifted instead:
    // asked for an owner one above the current user id, the test's own directory counts as
    // foreign.
    const unsigned owner = GetParam().anotherOwner ? ::geteuid() + 1 : ::geteuid();
    const auto problem = PrivateDirectory::ensure(directory, owner);
    ASSERT_TRUE(problem.has_value());
    EXPECT_TRUE(problem->contains(directory)) << problem->toStdString();
    EXPECT_EQ(modeOf(elsewhere), 0755) << "nothing was changed through the link";
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedDirectory,
                         ::testing::Values(RefusedCase{"LinkToAnotherDirectory",
                                                       [](const QString &directory,
                                                          const QString &elsewhere) {
                                                           // The first argument is the target and the second
                                                           // the link's name, so the directory under test is
                                                           // the link.
                                                           ASSERT_TRUE(QFile::link(elsewhere, directory));
                                                       },
                                                       false},
                                           RefusedCase{"PlainFile",
                                                       [](const QString &directory, const QString &) {
                                                           QFile file(directory);
                                                           ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                                                       },
                                                       false},
                                           RefusedCase{"OwnedByAnotherUser",
                                                       [](const QString &directory, const QString &) {
                                                           ASSERT_TRUE(QDir().mkdir(directory));
                                                       },
                                                       true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
