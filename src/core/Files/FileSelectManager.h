#pragma once

#include "Files/SelectedFile.h"
#include "Platform/FileOpenDialog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

// The files a user has chosen for one purpose (the attachments of the next message, a group
// picture) and the callbacks that tell the owning screen about the outcome. Each screen that
// selects files has its own.
class FileSelectManager : public QObject {
    Q_OBJECT

public:
    // Which characters end a folder name in a path.
    enum class PathStyle { posix, windows };
    static constexpr PathStyle nativePathStyle =
#ifdef Q_OS_WIN
        PathStyle::windows;
#else
        PathStyle::posix;
#endif

    // The service takes at most this much per file. Larger files are refused when they are chosen,
    // before anything of them is read.
    static constexpr qint64 maxFileBytes = qint64{25} * 1024 * 1024;

    explicit FileSelectManager(QObject *parent = nullptr);

    void setSuccessCallback(std::function<void()> callback) {
        _successCallback = std::move(callback);
    }
    void setErrorCallback(std::function<void()> callback) {
        _errorCallback = std::move(callback);
    }
    const std::optional<QString> &errorText() const {
        return _errorText;
    }
    const QList<SelectedFile> &selectedFiles() const {
        return _selectedFiles;
    }

    // Set by the image picker when the user removes the picture; never reset here.
    bool imageRemoved() const {
        return _imageRemoved;
    }
    void setImageRemoved(bool removed) {
        _imageRemoved = removed;
    }

    // Opens the file-open dialog and makes its result the selection; completes with true.
    QCoro::Task<bool> showFileSelect(FileOpenDialog::Kind kind = FileOpenDialog::Kind::anyFile);
    // Appends dropped files to the selection, duplicates included.
    void droppedFiles(const QList<SelectedFile> &files);
    bool hasSelectedFiles() const {
        return !_selectedFiles.isEmpty();
    }
    // The file name of each selected file, in selection order: no folder is ever sent along.
    QStringList getSelectedFilenames() const;
    // The bytes of each selected file in selection order, read one after the other; throws
    // FileReadError when a file cannot be read or has grown beyond maxFileBytes since it was chosen.
    QCoro::Task<QList<QByteArray>> getSelectedFileData() const;
    // The same for a selection taken earlier, so that a send can go on after its screen is gone.
    static QCoro::Task<QList<QByteArray>> readFileData(QList<SelectedFile> files);
    void clearSelection();

    // The native host's message channel, named after the application identifier.
    static QString channelName(const QString &applicationId);
    // Whether a channel call is expected: from the start of showFileSelect until its outcome.
    bool isHandlingChannel() const {
        return _handlingChannel;
    }
    // A call on the channel. "filesSelected" takes a list of maps with "data" (bytes) and
    // "filename" (text), both optional; other methods are ignored.
    QCoro::Task<void> _fileSelectHandler(QString method, QVariant arguments);
    QCoro::Task<void> _onFileSelectionSuccess(QList<SelectedFile> files);
    void _onFileSelectionError(const QString &text);

    // The part of a path after its last folder separator; the whole path when it has none.
    static QString fileNameOf(const QString &path, PathStyle style = nativePathStyle);

private:
    // Takes the files that the service would accept into the selection after the current one (or
    // instead of it); the others are reported through the error text and callback.
    void _takeFiles(QList<SelectedFile> files, bool append);

    std::function<void()> _errorCallback;
    std::function<void()> _successCallback;
    std::optional<QString> _errorText;
    QList<SelectedFile> _selectedFiles;
    bool _imageRemoved = false;
    bool _handlingChannel = false;
};

class FileReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
