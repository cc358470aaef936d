/*
 * Keeps one list of chosen files and checks each against the size limit on its way in. The
 * dialog's result and the channel call both end in _onFileSelectionSuccess or
 * _onFileSelectionError, which close the pending state; dropped files go straight to _takeFiles
 * and add to the list. The list and the error text are stored before the callback that announces
 * them runs, so it can read them through the getters. Files chosen by path stay unread until
 * readFileData, which checks their size again.
 */
#include "Files/FileSelectManager.h"

#include "Localization/DefaultLocale.h"
#include "Logging/LogCategories.h"
#include "Platform/FileOpenDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <stdexcept>

namespace {
constexpr qint64 bytesPerMegabyte = qint64{1024} * 1024;

// Entries of a "filesSelected" call; throws with a text naming what is wrong.
QList<SelectedFile> filesFromChannel(const QVariant &arguments) {
    // The exact type is compared because toList() would also convert a QStringList, whose entries
    // are not maps.
    if (arguments.typeId() != QMetaType::QVariantList)
        throw std::invalid_argument("filesSelected expects a list of files");
    QList<SelectedFile> files;
    for (const QVariant &entry : arguments.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            throw std::invalid_argument("filesSelected expects each file as a map");
        const QVariantMap map = entry.toMap();
        SelectedFile file;
        // An absent key gives an invalid QVariant and leaves the field at its default; a value of
        // another type throws, which discards the whole list.
        if (const QVariant name = map.value(QStringLiteral("filename")); name.isValid()) {
            if (name.typeId() != QMetaType::QString)
                throw std::invalid_argument("filesSelected: \"filename\" is not a text");
            file.path = name.toString();
        }
        if (const QVariant data = map.value(QStringLiteral("data")); data.isValid()) {
            if (data.typeId() != QMetaType::QByteArray)
                throw std::invalid_argument("filesSelected: \"data\" is not bytes");
            file.data = data.toByteArray();
        }
        files.append(std::move(file));
    }
    return files;
}

// Delivered bytes take precedence over the path. A path that does not exist counts as 0 bytes, so
// it passes the limit and fails only when readFileData opens it.
qint64 sizeOf(const SelectedFile &file) {
    return file.data ? file.data->size() : QFileInfo(file.path).size();
}

// Shown to the user where the file was refused, in the user's language and number format.
QString tooLargeText(const QString &name, qint64 size) {
    // The size is divided as a double and the limit as an integer: 27,000,000 bytes show as 25.7
    // MB against 25 MB, with the decimal sign of the locale.
    const QLocale locale(DefaultLocale::current());
    return FileSelectManager::tr("%1 is too large to send (%2 MB; at most %3 MB)")
        .arg(name, locale.toString(double(size) / bytesPerMegabyte, 'f', 1),
             locale.toString(FileSelectManager::maxFileBytes / bytesPerMegabyte));
}
} // namespace

FileSelectManager::FileSelectManager(QObject *parent)
    : QObject(parent) {}

QCoro::Task<bool> FileSelectManager::showFileSelect(FileOpenDialog::Kind kind) {
    _handlingChannel = true;
    _errorText.reset();
    // The screen, and this manager with it, may close while the dialog is open.
    QPointer<FileSelectManager> self(this);
    QList<SelectedFile> chosen;
    // The catch block fills only this local, since the manager may already be gone when the dialog
    // throws; members are touched only after the check of self below.
    std::optional<QString> failure;
    try {
        const QStringList paths = co_await FileOpenDialog::current().chooseFiles(kind);
        for (const QString &path : paths)
            chosen.append(SelectedFile{path, std::nullopt});
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return true;
    if (failure)
        _onFileSelectionError(*failure);
    else
        co_await _onFileSelectionSuccess(std::move(chosen));
    co_return true;
}

void FileSelectManager::droppedFiles(const QList<SelectedFile> &files) {
    _takeFiles(files, true);
}

void FileSelectManager::_takeFiles(QList<SelectedFile> files, bool append) {
    // The new list is built aside, starting empty when the files replace the selection, and is
    // stored in one step before either callback runs.
    QList<SelectedFile> taken = append ? _selectedFiles : QList<SelectedFile>();
    QStringList refused;
    for (SelectedFile &file : files) {
        // Only the size is looked up here; the content is read when the message is sent.
        if (const qint64 size = sizeOf(file); size > maxFileBytes)
            refused.append(tooLargeText(fileNameOf(file.path), size));
        else
            taken.append(std::move(file));
    }
    _selectedFiles = std::move(taken);
    // Runs even when files were refused: of three files with one too large, two are selected and
    // announced here, then the error callback reports the third.
    if (_successCallback)
        _successCallback();
    if (refused.isEmpty())
        return;
    _errorText = refused.join(QStringLiteral("; "));
    qCWarning(lcFiles).noquote() << *_errorText;
    if (_errorCallback)
        _errorCallback();
}

QStringList FileSelectManager::getSelectedFilenames() const {
    QStringList names;
    for (const SelectedFile &file : _selectedFiles)
        names.append(fileNameOf(file.path));
    return names;
}

QCoro::Task<QList<QByteArray>> FileSelectManager::getSelectedFileData() const {
    // Copied first: the selection may change while a later caller awaits this task.
    return readFileData(_selectedFiles);
}

// Takes the list by value so that the coroutine owns it while it runs. The first file that fails
// ends the task with an exception, and the contents read so far are dropped.
QCoro::Task<QList<QByteArray>> FileSelectManager::readFileData(QList<SelectedFile> files) {
    QList<QByteArray> contents;
    for (const SelectedFile &file : files) {
        if (file.data) {
            contents.append(*file.data);
            continue;
        }
        QFile reader(file.path);
        if (!reader.open(QIODevice::ReadOnly))
            throw FileReadError(QStringLiteral("could not read %1: %2")
                                    .arg(fileNameOf(file.path), reader.errorString())
                                    .toStdString());
        // The file may have grown since it was chosen, or be a device without a size: never more
        // than one byte past the limit is read, and then nothing of it is sent.
        if (reader.size() > maxFileBytes)
            throw FileReadError(tooLargeText(fileNameOf(file.path), reader.size()).toStdString());
        QByteArray content = reader.read(maxFileBytes + 1);
        if (content.size() > maxFileBytes)
            throw FileReadError(tooLargeText(fileNameOf(file.path), content.size()).toStdString());
        contents.append(std::move(content));
    }
    co_return contents;
}

// Runs neither callback, so a caller that shows the selection has to refresh its view itself.
void FileSelectManager::clearSelection() {
    _errorText.reset();
    _selectedFiles.clear();
}

QString FileSelectManager::channelName(const QString &applicationId) {
    return applicationId + QStringLiteral("/files");
}

QCoro::Task<void> FileSelectManager::_fileSelectHandler(QString method, QVariant arguments) {
    if (method != QLatin1String("filesSelected"))
        co_return;
    QList<SelectedFile> files;
    try {
        // A malformed call becomes an error outcome here, so the exception does not reach whoever
        // awaits the handler.
        files = filesFromChannel(arguments);
    } catch (const std::exception &error) {
        _onFileSelectionError(QString::fromUtf8(error.what()));
        co_return;
    }
    co_await _onFileSelectionSuccess(std::move(files));
}

QCoro::Task<void> FileSelectManager::_onFileSelectionSuccess(QList<SelectedFile> files) {
    // Cleared before _takeFiles so that its callbacks already see isHandlingChannel() as false.
    _handlingChannel = false;
    // A cancelled dialog gives an empty list, and so an empty selection.
    _takeFiles(std::move(files), false);
    co_return;
}

// Unlike a refusal for size, which keeps the accepted files, this empties the selection, including
// files chosen earlier.
void FileSelectManager::_onFileSelectionError(const QString &text) {
    _handlingChannel = false;
    _selectedFiles.clear();
    _errorText = text;
    qCWarning(lcFiles).noquote() << text;
    if (_errorCallback)
        _errorCallback();
}

// With the windows style the later of the two separators counts: "C:\pics\a.png" has its last one
// at 7, giving "a.png". With posix none is found, and -1 + 1 = 0 returns the whole path.
QString FileSelectManager::fileNameOf(const QString &path, PathStyle style) {
    qsizetype separator = path.lastIndexOf(QLatin1Char('/'));
    if (style == PathStyle::windows)
        separator = std::max(separator, path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(separator + 1);
}
