#include "FileDialogRequests.h"

#include <QCoro/QCoroSignal>
#include <QDir>
#include <QFileInfo>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QStandardPaths>
#include <stdexcept>

FileDialogRequests &FileDialogRequests::instance() {
    static FileDialogRequests *requests = new FileDialogRequests;
    return *requests;
}

FileDialogRequests *FileDialogRequests::create(QQmlEngine *, QJSEngine *) {
    FileDialogRequests *requests = &instance();
    QJSEngine::setObjectOwnership(requests, QJSEngine::CppOwnership);
    return requests;
}

void FileDialogRequests::installAsFileOpenDialog() {
    FileOpenDialog::install(std::make_unique<QuickFileOpenDialog>());
}

void FileDialogRequests::finish(const QList<QUrl> &files) {
    QStringList paths;
    for (const QUrl &file : files) {
        if (file.isLocalFile()) {
            paths.append(file.toLocalFile());
        }
    }
    emit finished(paths);
}

void FileDialogRequests::drawDialogsFlat(QQuickItem *item) {
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return;
    for (QObject *dialog : window->findChildren<QObject *>()) {
        if (dialog->inherits("QQuickFileDialogImpl"))
            QQmlProperty(dialog, QStringLiteral("Material.elevation"), qmlContext(dialog)).write(0);
    }
}

QUrl FileDialogRequests::startFolder(FileOpenDialog::Kind kind) {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (kind == FileOpenDialog::Kind::picture && !pictures.isEmpty() && QFileInfo(pictures).isDir())
        return QUrl::fromLocalFile(pictures);
    return QUrl::fromLocalFile(QDir::homePath());
}

QCoro::Task<QStringList> QuickFileOpenDialog::chooseFiles(Kind kind) {
    FileDialogRequests &requests = FileDialogRequests::instance();
    if (!requests.hasHost()) {
        throw std::runtime_error("no window to show the file dialog in");
    }
    // Listening before asking: a dialog that answers at once is not missed.
    auto answer = qCoro(&requests, &FileDialogRequests::finished);
    emit requests.openRequested(kind == Kind::picture, FileDialogRequests::startFolder(kind));
    co_return co_await std::move(answer);
}
