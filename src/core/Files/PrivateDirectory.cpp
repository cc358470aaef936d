#include "Files/PrivateDirectory.h"

#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

std::optional<QString> PrivateDirectory::ensure(const QString &path, unsigned owner) {
    const QString parent = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(parent))
        return QStringLiteral("%1 cannot be created").arg(parent);
    const QByteArray nativePath = QFile::encodeName(path);
    // Made closed from the start, so there is no moment in which another user could get in.
    if (::mkdir(nativePath.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QStringLiteral("%1 cannot be created: %2").arg(path, systemError());

    struct stat status {};
    // lstat: a link planted at this name must not lead the cache into another user's directory.
    if (::lstat(nativePath.constData(), &status) != 0)
        return QStringLiteral("%1: %2").arg(path, systemError());
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 is not a directory").arg(path);
    if (status.st_uid != owner)
        return QStringLiteral("%1 belongs to another user (%2)").arg(path).arg(status.st_uid);
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0 && ::chmod(nativePath.constData(), S_IRWXU) != 0)
        return QStringLiteral("%1 cannot be closed to other users: %2").arg(path, systemError());
    return std::nullopt;
}

std::optional<QString> PrivateDirectory::ensure(const QString &path) {
    return ensure(path, ::geteuid());
}
#else
// Elsewhere a user's own folders are closed to other users by the system's defaults.
std::optional<QString> PrivateDirectory::ensure(const QString &path, unsigned) {
    if (!QDir().mkpath(path))
        return QStringLiteral("%1 cannot be created").arg(path);
    return std::nullopt;
}

std::optional<QString> PrivateDirectory::ensure(const QString &path) {
    return ensure(path, 0);
}
#endif
