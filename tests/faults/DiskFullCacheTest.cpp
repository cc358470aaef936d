// The download cache on a disk that fills up: a small tmpfs of its own, where the test may mount
// one (it needs the right to mount; elsewhere it is skipped with that reason).
#include "AwaitTask.h"
#include "Files/FileManager.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// A tmpfs mounted over a temporary directory for as long as the object lives. A failed mount does
// not throw: the reason is kept in error(), and callers must ask mounted() first, or they would
// write to the ordinary disk below.
class SmallDisk {
public:
    explicit SmallDisk(const QString &size) {
        const QByteArray options = "size=" + size.toLatin1() + ",mode=0700";
        if (::mount("tmpfs", path().toLocal8Bit().constData(), "tmpfs", 0, options.constData()) == 0)
            _mounted = true;
        else
            _error = QString::fromLocal8Bit(std::strerror(errno));
    }
    // Runs before `_directory` is destroyed, so the mount is gone when the directory is removed.
    // MNT_DETACH lets the unmount succeed even if a file on it is still open.
    ~SmallDisk() {
        if (_mounted)
            ::umount2(path().toLocal8Bit().constData(), MNT_DETACH);
    }
    bool mounted() const { return _mounted; }
    const QString &error() const { return _error; }
    QString path() const { return _directory.path(); }
    // A remount changes only the limit; the files already on the disk stay.
    bool resize(const QString &size) const {
        const QByteArray options = "size=" + size.toLatin1();
        return ::mount("tmpfs", path().toLocal8Bit().constData(), "tmpfs", MS_REMOUNT, options.constData()) ==
               0;
    }

private:
    QTemporaryDir _directory;
    bool _mounted = false;
    QString _error;
};

TEST(DiskFullCache, AFullDiskLosesNoCachedFileAndLeavesNoPartOne) {
    // Declared before the cache, so it is destroyed after it.
    SmallDisk disk(QStringLiteral("256k"));
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs could be mounted here: " << disk.error().toStdString();

    TestCertificates certificates;
    ASSERT_TRUE(TrustedCertificates::addFromFile(certificates.caFile()));
    TestHttpsServer server(certificates.serverCertFile(), certificates.serverKeyFile());
    ServiceConfiguration configuration;
    configuration.serviceAddress = server.address();
    Request::configure(configuration);
    FileManager cache;
    cache.setCacheRoot(disk.path());
    ASSERT_TRUE(awaitTask(cache.init()));
    const auto download = [&](const QString &path) {
        return awaitTask(cache.downloadFile(path, [](std::optional<QString>) {}));
    };

    server.setAnswer(std::string(1000, 'a'));
    ASSERT_TRUE(download(QStringLiteral("files/kept.png")));
    // Dereferencing is fine only because the download was asserted just before.
    const QString kept = *cache.getLocalFilePathIfExists(QStringLiteral("files/kept.png"));

    // A picture larger than the space left.
    server.setAnswer(std::string(600 * 1024, 'b'));
    // 600 KiB cannot fit on a disk of 256 KiB, so the write fails partway.
    EXPECT_FALSE(download(QStringLiteral("files/large.png")));
    EXPECT_EQ(cache.getLocalFilePathIfExists(QStringLiteral("files/large.png")), std::nullopt);
    // Hidden files are listed too, so a leftover whose name starts with a dot would also be found.
    EXPECT_EQ(QDir(cache.cacheDirectory()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(kept).fileName()})
        << "no part of the large file is left";
    QFile keptFile(kept);
    ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(keptFile.readAll(), QByteArray(1000, 'a'));

    // Once there is room again, the next request for it succeeds at once.
    ASSERT_TRUE(disk.resize(QStringLiteral("4m")));
    // The same cache object is used without another init(), and the server still gives the 600 KiB
    // answer, which now fits into 4 MiB.
    QElapsedTimer recovery;
    recovery.start();
    EXPECT_TRUE(download(QStringLiteral("files/large.png")));
    EXPECT_LE(recovery.elapsed(), 10000);
}

} // namespace
