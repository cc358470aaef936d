/*
 * Checks how a URL becomes the name of a cached file, where the cache directory lies, and when a
 * download is answered from disk. The name is the MD5 digest of the complete URL plus a usable
 * extension, so the tests rebuild that name themselves to place files where the manager will look.
 * Relative paths are completed from the service address, so tests that use one call
 * Request::configure first. The order of the manager's calls matters: setCacheRoot, then init,
 * then downloadFile, after which getLocalFilePathIfExists knows the file.
 */
#include "Files/FileManager.h"
#include "AwaitTask.h"
#include "Net/Request.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives 32 lower-case hex digits over the UTF-8 bytes of the text.
QString md5(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

struct NameCase {
    const char *url;
    const char *extension; // "" for the digest alone
};

class LocalFilename : public ::testing::TestWithParam<NameCase> {};

TEST_P(LocalFilename, IsTheDigestOfTheWholeUrlWithItsExtension) {
    const QString url = QString::fromUtf8(GetParam().url);
    const QString extension = QString::fromUtf8(GetParam().extension);
    const QString expected = extension.isEmpty() ? md5(url) : md5(url) + QLatin1Char('.') + extension;
    EXPECT_EQ(FileManager::_getLocalFilename(url), expected);
}

// The query is cut off before the extension is sought and the extension is lower-cased:
// "Holiday.JPG?size=large&v=2" gives "jpg", and the dot in "picture?format=a.png" does not count.
// "php" is dropped in either case of letters. An encoded slash, "%2F", does not separate path
// parts, so "a..%2F..%2Fevil.sh" still ends in "sh", but the digest in front replaces everything
// else.
INSTANTIATE_TEST_SUITE_P(
    Urls, LocalFilename,
    ::testing::Values(NameCase{"https://example.org/pictures/Holiday.JPG?size=large&v=2", "jpg"},
                      NameCase{"https://example.org/files/ab12.png", "png"},
                      NameCase{"https://example.org/avatar.php?id=7", ""},
                      NameCase{"https://example.org/avatar.PHP", ""},
                      // No "." after the last "/": the digest alone instead of a piece of the path.
                      NameCase{"https://example.org/users/7/picture", ""},
                      NameCase{"https://example.org/users/7/picture?format=a.png", ""},
                      NameCase{"https://example.org/file.", ""},
                      NameCase{"https://example.org/../../../../tmp/evil", ""},
                      NameCase{"https://example.org/a..%2F..%2Fevil.sh", "sh"}));

// Whatever a URL holds after its last ".", the name stays the digest and at most a short plain
// extension: one file name inside the cache directory.
TEST(FileManager, AnUnusableExtensionGivesTheDigestAlone) {
    // The written-out entries spoil the extension by a space, a line break, a length of 300
    // letters and a letter outside ASCII. The expected digest covers the whole URL, unusable part
    // included, so two such URLs still get different names.
    const QList<QString> urls{
        // Found by fuzzing: NUL characters in the extension would end the name on disk.
        QString::fromUtf8(QByteArray::fromBase64("aHR0cHM6Ly8uLiUyRmV2aWwucwAAAAAAAAAAAAAAAAAAAAAAAAAAaA==")),
        QStringLiteral("https://example.org/a.jp g"), QStringLiteral("https://example.org/a.png\nb"),
        QStringLiteral("https://example.org/a.") + QString(300, QLatin1Char('x')),
        QStringLiteral("https://example.org/a.p\u00e9g")};
    for (const QString &url : urls)
        EXPECT_EQ(FileManager::_getLocalFilename(url), md5(url)) << url.toStdString();
}

TEST(FileManager, AServicePathAndItsCompletedUrlShareTheirName) {
    // The host and port used to complete a relative path come from this configuration, so it has
    // to be set before completeUrl is called.
    ServiceConfiguration configuration;
    configuration.serviceAddress = QStringLiteral("chat.example.org:8443");
    Request::configure(configuration);

    EXPECT_EQ(FileManager::completeUrl(QStringLiteral("files/ab12-thumb.jpg")),
              QStringLiteral("https://chat.example.org:8443/files/ab12-thumb.jpg"));
    // An address that already has a scheme comes back unchanged: neither its host nor its plain
    // http is replaced.
    EXPECT_EQ(FileManager::completeUrl(QStringLiteral("http://elsewhere.org/a.png")),
              QStringLiteral("http://elsewhere.org/a.png"));
    // Names are built from the completed URL, so a caller holding the short path and one holding
    // the full address reach the same cached file.
    EXPECT_EQ(
        FileManager::_getLocalFilename(FileManager::completeUrl(QStringLiteral("files/ab12-thumb.jpg"))),
        FileManager::_getLocalFilename(QStringLiteral("https://chat.example.org:8443/files/ab12-thumb.jpg")));
}

TEST(FileManager, TheCacheLiesInTheUsersCacheDirectoryUnlessARootIsSet) {
    QTemporaryDir home;
    // Set before init, because the directory is settled there: it is still empty on a newly made
    // manager.
    qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    FileManager manager;
    EXPECT_TRUE(manager.cacheDirectory().isEmpty());
    EXPECT_TRUE(awaitTask(manager.init()));
    EXPECT_EQ(manager.cacheDirectory(), home.path() + QStringLiteral("/tavuna/images"));

    // A root set by the caller takes the place of the user's cache directory and gets only
    // "/images" appended, without the "tavuna" level.
    FileManager placed;
    placed.setCacheRoot(QStringLiteral("/state/dir"));
    EXPECT_TRUE(awaitTask(placed.init()));
    EXPECT_EQ(placed.cacheDirectory(), QStringLiteral("/state/dir/images"));
}

// Earlier versions kept the cache in the shared temporary folder, where anyone could have put a
// file under the name of a picture: such a file is neither announced nor known.
TEST(FileManager, AFileInTheSharedTemporaryFolderIsNotTrusted) {
    ServiceConfiguration configuration;
    // The top-level name "invalid" is reserved and does not resolve, so no request can succeed and
    // a true result could only come from a file on disk.
    configuration.serviceAddress = QStringLiteral("unreachable.invalid");
    Request::configure(configuration);
    QTemporaryDir shared;
    // QDir::tempPath reads TMPDIR, so this must precede the calls below that build the planted
    // path; the file then lands in a throwaway folder.
    qputenv("TMPDIR", shared.path().toUtf8());
    QTemporaryDir home;
    qputenv("XDG_CACHE_HOME", home.path().toUtf8());
    const QString path = QStringLiteral("files/planted.png");
    const QString planted = QDir::tempPath() + QStringLiteral("/images/") +
                            FileManager::_getLocalFilename(FileManager::completeUrl(path));
    ASSERT_TRUE(QDir().mkpath(QDir::tempPath() + QStringLiteral("/images")));
    QFile file(planted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    FileManager manager;
    ASSERT_TRUE(awaitTask(manager.init()));
    // Starts with a value, so that finding nullopt afterwards proves the callback ran and was
    // given nothing.
    std::optional<QString> announced = QStringLiteral("unset");
    EXPECT_FALSE(
        awaitTask(manager.downloadFile(path, [&](std::optional<QString> local) { announced = local; })));
    EXPECT_EQ(announced, std::nullopt);
    EXPECT_EQ(manager.getLocalFilePathIfExists(path), std::nullopt);
}

// A file of an earlier run is found on disk without a request: the host does not even resolve.
TEST(FileManager, AFileOnDiskIsAnnouncedAtOnceAndKnownFromThenOn) {
    ServiceConfiguration configuration;
    configuration.serviceAddress = QStringLiteral("unreachable.invalid");
    Request::configure(configuration);
    QTemporaryDir root;
    FileManager manager;
    manager.setCacheRoot(root.path());
    awaitTask(manager.init());

    const QString path = QStringLiteral("files/ab12.png");
    const QString expected = manager.cacheDirectory() + QLatin1Char('/') +
                             FileManager::_getLocalFilename(FileManager::completeUrl(path));
    // Done by the test itself, as init settles the path without creating the directory.
    ASSERT_TRUE(QDir().mkpath(manager.cacheDirectory()));
    QFile file(expected);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The file exists, yet the lookup does not find it: it answers from what the manager has
    // learned, and downloadFile is what teaches it.
    EXPECT_EQ(manager.getLocalFilePathIfExists(path), std::nullopt);

    std::optional<QString> announced;
    // Counted so that a second announcement for the same download would be noticed.
    int calls = 0;
    const bool result = awaitTask(manager.downloadFile(path, [&](std::optional<QString> local) {
        announced = local;
        ++calls;
    }));
    EXPECT_TRUE(result);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(announced, expected);
    EXPECT_EQ(manager.getLocalFilePathIfExists(path), expected);
    // The full address finds the entry that was learned under the relative path.
    EXPECT_EQ(manager.getLocalFilePathIfExists(FileManager::completeUrl(path)), expected);
}

// A cache directory that leads elsewhere, as a link planted by someone who could write beside it,
// is not used, even for a file that would be found there.
TEST(FileManager, ACacheDirectoryThatIsALinkIsRefused) {
    ServiceConfiguration configuration;
    configuration.serviceAddress = QStringLiteral("unreachable.invalid");
    Request::configure(configuration);
    QTemporaryDir root;
    QTemporaryDir elsewhere;
    FileManager manager;
    manager.setCacheRoot(root.path());
    awaitTask(manager.init());
    // Making the link succeeds only while nothing bears that name, so this also relies on init
    // leaving the directory uncreated.
    ASSERT_TRUE(QFile::link(elsewhere.path(), manager.cacheDirectory()));
    const QString path = QStringLiteral("files/ab12.png");
    // The file carries exactly the name the manager would look for, so the refusal below is due to
    // the link and not to a missing file.
    QFile planted(elsewhere.filePath(FileManager::_getLocalFilename(FileManager::completeUrl(path))));
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();

    std::optional<QString> announced = QStringLiteral("unset");
    EXPECT_FALSE(
        awaitTask(manager.downloadFile(path, [&](std::optional<QString> local) { announced = local; })));
    EXPECT_EQ(announced, std::nullopt);
    EXPECT_EQ(manager.getLocalFilePathIfExists(path), std::nullopt);
}

// Without init there is no directory to store into. The failure is reported twice over, by the
// false result and by one callback with nullopt, so a caller waiting on either one is not left
// hanging.
TEST(FileManager, DownloadingBeforeInitFailsAndSaysSoToTheCallback) {
    FileManager manager;
    int calls = 0;
    std::optional<QString> announced = QStringLiteral("unset");
    EXPECT_FALSE(awaitTask(
        manager.downloadFile(QStringLiteral("https://example.org/a.png"), [&](std::optional<QString> local) {
            announced = local;
            ++calls;
        })));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(announced, std::nullopt);
}

} // namespace
