/*
 * Turns clipboard content into files that can be attached. take() prefers existing local files and
 * passes them on by path, without copying them; only a bare picture is written to disk, after old
 * pasted ones are cleared away. A failure to keep the picture comes back as an error text, while
 * an empty optional means there was nothing to attach.
 */
#include "ClipboardAttachments.h"

#include "Files/FileManager.h"
#include "Files/PrivateDirectory.h"
#include "Store/LocalStore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QUrl>

namespace ClipboardAttachments {
namespace {

// There is no QObject class here to supply tr(), so the translation context is named by hand.
QString tr(const char *text) {
    return QCoreApplication::translate("ClipboardAttachments", text);
}

// A name that tells when the picture was pasted and is not yet taken in the directory.
QString freeName(const QDir &directory) {
    const QString stem = QStringLiteral("pasted-picture-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A second picture pasted within the same second gets "-2" before ".png", a third "-3".
    QString name = stem + QStringLiteral(".png");
    for (int number = 2; directory.exists(name); ++number) {
        name = QStringLiteral("%1-%2.png").arg(stem).arg(number);
    }
    return name;
}

// The name pattern limits the removal to files named as freeName() does, so other files in the
// directory stay. With 7 days kept, a picture last changed 8 days ago goes.
void removeOldPictures(const QDir &directory) {
    const QDateTime oldest = QDateTime::currentDateTime().addDays(-keptDays);
    const QFileInfoList pictures =
        directory.entryInfoList({QStringLiteral("pasted-picture-*.png")}, QDir::Files | QDir::NoSymLinks);
    for (const QFileInfo &picture : pictures) {
        if (picture.lastModified() < oldest) {
            QFile::remove(picture.filePath());
        }
    }
}

Pasted writePicture(const QImage &picture, const QString &directory) {
    // Has to come first: the clean-up, the name search and the writer all work in this directory.
    if (const std::optional<QString> refused = PrivateDirectory::ensure(directory)) {
        return {{}, tr("The pasted picture could not be kept: %1").arg(*refused)};
    }
    removeOldPictures(QDir(directory));
    const QString path = QDir(directory).filePath(freeName(QDir(directory)));
    QImageWriter writer(path, "png");
    if (!writer.write(picture)) {
        // A failed write can leave a partial file, which would otherwise stay under a valid name.
        QFile::remove(path);
        return {{}, tr("The pasted picture could not be kept: %1").arg(writer.errorString())};
    }
    return {{SelectedFile{path, std::nullopt}}, {}};
}

} // namespace

std::optional<Pasted> take(const QMimeData &clipboard, const QString &directory) {
    if (clipboard.hasUrls()) {
        Pasted pasted;
        for (const QUrl &url : clipboard.urls()) {
            // Folders, web addresses and files that no longer exist are passed over. If nothing
            // remains, the clipboard's picture gets its turn.
            if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
                pasted.files.append(SelectedFile{url.toLocalFile(), std::nullopt});
            }
        }
        if (!pasted.files.isEmpty()) {
            return pasted;
        }
    }
    if (clipboard.hasImage()) {
        const auto picture = qvariant_cast<QImage>(clipboard.imageData());
        // Image data that cannot be converted gives a null picture and counts as none.
        if (!picture.isNull()) {
            return writePicture(picture, directory);
        }
    }
    return std::nullopt;
}

QString pictureDirectory() {
    // An empty path means the place is not available: the account's directory is tried first, then
    // the current cache directory, then the default cache root.
    const QString account = LocalStore::defaultStore().accountDirectory();
    QString base = account.isEmpty() ? FileManager::defaultManager().cacheDirectory() : account;
    if (base.isEmpty()) {
        base = FileManager::defaultCacheRoot();
    }
    return QDir(base).filePath(QStringLiteral("pasted"));
}

} // namespace ClipboardAttachments
