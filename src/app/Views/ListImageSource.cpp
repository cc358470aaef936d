#include "ListImageSource.h"

#include "EntityManagers/DetachedTask.h"
#include "ListItemTexts.h"
#include "Service/FileManager.h"

#include <QDebug>
#include <QPointer>

ListImageSource::ListImageSource(QObject *parent)
    : QObject(parent) {}

void ListImageSource::setThumbnailUrl(const QString &url) {
    if (url == _thumbnailUrl) {
        return;
    }
    _thumbnailUrl = url;
    _unreadable = false;
    emit thumbnailUrlChanged();
    update(true);
}

void ListImageSource::setThumbnailText(const QString &text) {
    if (text == _thumbnailText) {
        return;
    }
    _thumbnailText = text;
    emit thumbnailTextChanged();
}

QString ListImageSource::initials() const {
    return ListItemTexts::_getImageText(_thumbnailText);
}

void ListImageSource::markUnreadable() {
    if (_unreadable) {
        return;
    }
    qDebug() << "Could not read user image";
    _unreadable = true;
    setSource({});
}

void ListImageSource::update(bool mayDownload) {
    if (_thumbnailUrl.isEmpty() || _unreadable) {
        setSource({});
        return;
    }
    FileManager &files = FileManager::defaultManager();
    if (const auto path = files.getLocalFilePathIfExists(_thumbnailUrl)) {
        setSource(QUrl::fromLocalFile(*path));
        return;
    }
    setSource({});
    if (!mayDownload) {
        return; // the download failed: the initials stay
    }
    const QPointer<ListImageSource> self(this);
    const QString wanted = _thumbnailUrl;
    auto done = [self, wanted](const std::optional<QString> &) {
        // The row may be gone or show another entity by now.
        if (self && self->_thumbnailUrl == wanted) {
            self->update(false);
        }
    };
    startDetached(files.downloadFile(wanted, done), QStringLiteral("thumbnail download"));
}

void ListImageSource::setSource(const QUrl &source) {
    if (source == _source) {
        return;
    }
    _source = source;
    emit sourceChanged();
}
