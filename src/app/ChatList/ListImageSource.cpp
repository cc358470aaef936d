/*
 * Supplies a row picture's initials, computed from the thumbnail text at each read, and logs
 * pictures that cannot be read.
 */
#include "ListImageSource.h"

#include "ListItemTexts.h"
#include "Logging/LogCategories.h"

ListImageSource::ListImageSource(QObject *parent)
    : CachedFileSource(parent) {}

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
    // Asked before the base call, so a picture already marked is not logged again.
    if (!unreadable()) {
        qCWarning(lcUi) << "Could not read user image";
    }
    CachedFileSource::markUnreadable();
}
