/*
 * Resolves a URL to a local file through the file manager's cache. setUrl calls update, which
 * publishes the cached file, or clears the source and starts a download whose completion calls
 * update again with downloading forbidden, so a failed download cannot start another.
 */
#include "CachedFileSource.h"

#include "EntityManagers/DetachedTask.h"
#include "Files/FileManager.h"
#include "Files/ImagePixelBudget.h"
#include "Logging/LogCategories.h"

#include <QPointer>

CachedFileSource::CachedFileSource(QObject *parent)
    : QObject(parent) {}

void CachedFileSource::setUrl(const QString &url) {
    if (url == _url) {
        return;
    }
    // The unreadable mark belongs to the previous URL; left set, it would make update stop at an
    // empty source.
    _url = url;
    _unreadable = false;
    emit urlChanged();
    update(true);
}

// The mark outlasts setting the same URL again, because setUrl returns early then.
void CachedFileSource::markUnreadable() {
    _unreadable = true;
    setSource({});
}

void CachedFileSource::update(bool mayDownload) {
    if (_url.isEmpty() || _unreadable) {
        setSource({});
        return;
    }
    FileManager &files = FileManager::defaultManager();
    if (const auto path = files.getLocalFilePathIfExists(_url)) {
        // Read from the header before any view decodes it: refused, it is shown as unreadable.
        if (const auto refusal = ImagePixelBudget::refusal(*path)) {
            qCWarning(lcUi).noquote() << QStringLiteral("%1: %2").arg(*refusal, QUrl(_url).path());
            markUnreadable();
            return;
        }
        setSource(QUrl::fromLocalFile(*path));
        return;
    }
    // Clears the previous URL's picture so that it does not stay visible during the download.
    setSource({});
    if (!mayDownload) {
        return; // the download failed: nothing to show
    }
    const QPointer<CachedFileSource> self(this);
    const QString wanted = _url;
    auto done = [self, wanted](const std::optional<QString> &) {
        // The view may be gone or show another file by now.
        if (self && self->_url == wanted) {
            self->update(false);
        }
    };
    startDetached(files.downloadFile(wanted, done), QStringLiteral("file download"));
}

void CachedFileSource::setSource(const QUrl &source) {
    if (source == _source) {
        return;
    }
    _source = source;
    emit sourceChanged();
}
