/*
 * Connects code that awaits a file choice with the window that shows the dialog: chooseFiles emits
 * openRequested and suspends until finish emits finished with the paths.
 */
#include "FileDialogRequests.h"

#include <QCoro/QCoroSignal>
#include <stdexcept>

FileDialogRequests &FileDialogRequests::instance() {
    static FileDialogRequests *requests = new FileDialogRequests;
    return *requests;
}

FileDialogRequests *FileDialogRequests::create(QQmlEngine *, QJSEngine *) {
    FileDialogRequests *requests = &instance();
    // The engine must not delete the instance, which C++ code also uses.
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
    // Emitted even when no local file remains, since the waiting chooseFiles resumes only on this
    // signal.
    emit finished(paths);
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
