/*
 * Keeps the picture chosen for a group in step with the file selection that saving sends. A change
 * of the selection runs the success callback, which remembers the files and starts
 * readChosenImage(); that stores the bytes and emits changed(), the one signal behind all the
 * properties.
 */
#include "ImageSelection.h"

#include "EntityManagers/DetachedTask.h"
#include "Logging/LogCategories.h"

#include <QPointer>
#include <utility>

ImageSelection::ImageSelection(QObject *parent)
    : QObject(parent) {
    _files.setSuccessCallback([this] {
        // The exchange below empties _chosenFiles before the files go back, so the repeated run
        // either finds a selection and stores it, or finds both lists empty and goes on instead of
        // looping.
        if (!_files.hasSelectedFiles() && !_chosenFiles.isEmpty()) {
            // A cancelled dialog keeps the choice before it: the picture on screen is the one
            // that saving sends. Taking it back runs this callback again.
            _files.droppedFiles(std::exchange(_chosenFiles, {}));
            return;
        }
        _chosenFiles = _files.selectedFiles();
        startDetached(readChosenImage(), QStringLiteral("reading a picture"));
    });
    _files.setErrorCallback([this] {
        qCWarning(lcUi).noquote() << "error:" << _files.errorText().value_or(QString());
        emit changed();
    });
}

void ImageSelection::setCurrentUrl(const QString &url) {
    if (url != _currentUrl) {
        _currentUrl = url;
        emit changed();
    }
}

QString ImageSelection::shownUrl() const {
    // The || binds tighter than the ?:, so either a chosen or a removed picture hides the current
    // URL.
    return hasChosenImage() || _files.imageRemoved() ? QString() : _currentUrl;
}

bool ImageSelection::removable() const {
    return hasChosenImage() || !shownUrl().isEmpty();
}

void ImageSelection::choose() {
    startDetached(_files.showFileSelect(FileOpenDialog::Kind::picture), QStringLiteral("choosing a picture"));
}

// _chosenFiles must be empty before the selection is cleared; otherwise the success callback would
// take the empty selection for a cancelled dialog and bring the picture back.
void ImageSelection::remove() {
    _chosenImage.reset();
    _chosenFiles.clear();
    _files.setImageRemoved(true);
    _files.clearSelection();
    emit changed();
}

// With nothing selected this only emits changed(). A failed read is logged and still emits it,
// leaving _chosenImage as it was.
QCoro::Task<> ImageSelection::readChosenImage() {
    if (_files.hasSelectedFiles()) {
        const QPointer<ImageSelection> self(this);
        try {
            QCoro::Task<QList<QByteArray>> reading = _files.getSelectedFileData();
            const QList<QByteArray> data = co_await std::move(reading);
            if (!self) {
                co_return;
            }
            _chosenImage = data.value(0);
        } catch (const std::exception &error) {
            qCWarning(lcUi).noquote() << "could not read the picture:" << error.what();
            if (!self) {
                co_return;
            }
        }
    }
    emit changed();
}
