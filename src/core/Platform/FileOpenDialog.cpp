/*
 * Keeps the process-wide file-open dialog, with a placeholder that fails until a real one is
 * installed, and picks a starting folder.
 */
#include "Platform/FileOpenDialog.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

namespace {
class MissingFileOpenDialog : public FileOpenDialog {
public:
    QCoro::Task<QStringList> chooseFiles(Kind) override {
        throw std::runtime_error("no file-open dialog is available");
        // Never reached, but co_return makes this a coroutine, so the exception surfaces when the
        // task is awaited.
        co_return {};
    }
};

std::unique_ptr<FileOpenDialog> &installedDialog() {
    static std::unique_ptr<FileOpenDialog> dialog;
    return dialog;
}
} // namespace

FileOpenDialog &FileOpenDialog::current() {
    auto &dialog = installedDialog();
    if (!dialog)
        dialog = std::make_unique<MissingFileOpenDialog>();
    return *dialog;
}

std::unique_ptr<FileOpenDialog> FileOpenDialog::install(std::unique_ptr<FileOpenDialog> dialog) {
    return std::exchange(installedDialog(), std::move(dialog));
}

QString FileOpenDialog::startFolder(Kind kind) {
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // The reported pictures location need not exist on disk, hence the isDir check.
    if (kind == Kind::picture && !pictures.isEmpty() && QFileInfo(pictures).isDir())
        return pictures;
    return QDir::homePath();
}
