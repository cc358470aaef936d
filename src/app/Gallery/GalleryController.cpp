/*
 * Takes one picture's values as a map and gives its full address to a cached file source, whose
 * local copy becomes the controller's source. The viewer action starts a detached coroutine on
 * that local copy, while the link action turns the map into a FileAttachment. The coroutine is
 * static and takes its strings by value, so it can outlive the controller that started it.
 */
#include "GalleryController.h"

#include "CachedFileSource.h"
#include "Logging/LogCategories.h"

#include "Entities/Attachments/FileAttachment.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/EntityManager.h"
#include "Platform/WindowLauncher.h"

#include <QJsonObject>
#include <QScopeGuard>

namespace {
QString textOf(const QVariantMap &image, const char *key) {
    // A missing key gives an empty string, which callers treat like an empty value.
    return image.value(QLatin1String(key)).toString();
}
} // namespace

GalleryController::GalleryController(QObject *parent)
    : QObject(parent)
    , _file(new CachedFileSource(this)) {
    connect(_file, &CachedFileSource::sourceChanged, this, &GalleryController::sourceChanged);
}

void GalleryController::setImage(const QVariantMap &image) {
    if (image == _image)
        return;
    _image = image;
    // Handlers that read the source here still get the previous picture's state, since the file
    // source receives the new address only afterwards.
    emit imageChanged();
    _file->setUrl(textOf(image, "imageUrl"));
}

QString GalleryController::title() const {
    return textOf(_image, "filename");
}

QUrl GalleryController::source() const {
    return _file->source();
}

void GalleryController::openViewer() const {
    const QUrl file = source();
    // An empty URL is not a local file either, so this covers the time before the download is
    // done.
    if (!file.isLocalFile())
        return;
    startDetached(openViewerWindow(file.toLocalFile(), tr("tavuna - Image view")),
                  QStringLiteral("opening the image viewer"));
}

void GalleryController::openFileLink() const {
    QJsonObject attachment;
    // Each pair is the attachment's JSON key, then the map's key. The spelling can differ:
    // "imageURL" is filled from "imageUrl". Empty values are left out instead of being inserted as
    // empty strings.
    const std::pair<const char *, const char *> keys[] = {{"filename", "filename"},
                                                          {"fileHash", "fileHash"},
                                                          {"thumbnailURL", "thumbnailUrl"},
                                                          {"imageURL", "imageUrl"}};
    for (const auto &[jsonKey, imageKey] : keys) {
        if (const QString value = textOf(_image, imageKey); !value.isEmpty())
            attachment.insert(QLatin1String(jsonKey), value);
    }
    EntityManager::defaultManager().openFileUrl(FileAttachment(attachment));
}

QCoro::Task<> GalleryController::openViewerWindow(QString localPath, QString title) {
    // A viewer that is still starting is not yet among the open windows, so it could not be closed:
    // a second request meanwhile (a double click) is dropped rather than opening a second viewer.
    static bool starting = false;
    if (starting) {
        qCInfo(lcUi) << "a viewer window is starting already";
        co_return;
    }
    // Nothing suspends between the test and this line, so two calls on the same thread cannot both
    // get past it.
    starting = true;
    // Lives in the coroutine's frame, so the flag is cleared however the coroutine ends, and stays
    // set while creation is awaited.
    const auto started = qScopeGuard([] { starting = false; });
    // At most one viewer: the open ones are asked to close, without waiting for them.
    QList<qint64> openWindows;
    // If listing fails, the list stays empty and the new viewer is opened all the same.
    try {
        openWindows = WindowLauncher::current().windowIds();
    } catch (const std::exception &error) {
        qCWarning(lcUi).noquote() << "listing the viewer windows failed:" << error.what();
    }
    for (const qint64 windowId : openWindows) {
        // Caught per window, so one that fails to close stops neither the remaining closes nor the
        // new viewer.
        try {
            WindowLauncher::current().close(windowId);
        } catch (const std::exception &error) {
            qCWarning(lcUi).noquote() << "closing viewer window" << windowId << "failed:" << error.what();
        }
    }
    try {
        QCoro::Task<qint64> creating = WindowLauncher::current().create(localPath);
        const qint64 windowId = co_await std::move(creating);
        // Set before the window is shown, so that it appears with its title.
        WindowLauncher::current().setTitle(windowId, title);
        WindowLauncher::current().show(windowId);
    } catch (const std::exception &error) {
        qCWarning(lcUi).noquote() << "opening the viewer window failed:" << error.what();
    }
}
