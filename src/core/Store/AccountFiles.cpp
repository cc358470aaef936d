/*
 * Turns a service host and user id into a directory name, derives the database and outbox paths
 * below it, and handles those files on disk. Whatever treats a database as a unit must cover three
 * files, since SQLite keeps -wal and -shm beside it. The directory itself is not created here and
 * must exist before preparePrivateFile() runs.
 */
#include "Store/AccountFiles.h"

#include "Logging/LogCategories.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QStringList sqliteSuffixes{QString(), QStringLiteral("-wal"), QStringLiteral("-shm")};
} // namespace

QString AccountFiles::directoryName(const QString &serviceHost, qint64 userId) {
    // The newline keeps host and id apart: "a1" with user 2 and "a" with user 12 would otherwise
    // both hash "a12".
    const QByteArray key = serviceHost.toLower().toUtf8() + '\n' + QByteArray::number(userId);
    return QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex());
}

QString AccountFiles::cachePath(const QString &directory) {
    return directory + QStringLiteral("/cache.db");
}

QString AccountFiles::outboxPath(const QString &directory) {
    return directory + QStringLiteral("/outbox.db");
}

QString AccountFiles::outboxFilesPath(const QString &directory, const QString &localId) {
    return directory + QStringLiteral("/outbox-files/") + localId;
}

bool AccountFiles::preparePrivateFile(const QString &path) {
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when a symbolic link stands in the file's place.
    const int descriptor = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        qCWarning(lcStore).noquote() << "cannot create" << path << ":" << strerror(errno);
        return false;
    }
    // The mode given to open() counts only for a new file, so an existing one is narrowed here.
    const bool narrowed = ::fchmod(descriptor, 0600) == 0;
    ::close(descriptor);
    for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        ::chmod(QFile::encodeName(path + suffix).constData(), 0600); // fails harmlessly when missing
    }
    return narrowed;
}

void AccountFiles::moveAside(const QString &path) {
    for (const QString &suffix : sqliteSuffixes) {
        const QString from = path + suffix;
        const QString to = path + QStringLiteral(".damaged") + suffix;
        // QFile::rename() does not overwrite, so an earlier copy must go first.
        QFile::remove(to);
        if (QFile::exists(from) && !QFile::rename(from, to)) {
            qCWarning(lcStore).noquote() << "cannot move aside" << from << "; removing it";
            QFile::remove(from);
        }
    }
}

bool AccountFiles::remove(const QString &directory) {
    QDir dir(directory);
    // A directory that is already missing counts as removed.
    return !dir.exists() || dir.removeRecursively();
}
