#include "FileDialogRequests.h"

#include <QCoro/QCoroSignal>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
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

QCoro::Task<QStringList> QuickFileOpenDialog::chooseFiles() {
    FileDialogRequests &requests = FileDialogRequests::instance();
    if (!requests.hasHost()) {
        throw std::runtime_error("no window to show the file dialog in");
    }
    // Listening before asking: a dialog that answers at once is not missed.
    auto answer = qCoro(&requests, &FileDialogRequests::finished);
    emit requests.openRequested();
    co_return co_await std::move(answer);
}
