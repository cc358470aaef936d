#pragma once

#include "CachedFileSource.h"

// What the round picture of a row shows: the downloaded thumbnail when the cache has it, else the
// initials of the thumbnail text (also while the thumbnail is downloaded, or when it cannot be read).
class ListImageSource : public CachedFileSource {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString thumbnailUrl READ url WRITE setUrl NOTIFY urlChanged)
    Q_PROPERTY(QString thumbnailText READ thumbnailText WRITE setThumbnailText NOTIFY thumbnailTextChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY thumbnailTextChanged)

public:
    explicit ListImageSource(QObject *parent = nullptr);

    QString thumbnailText() const { return _thumbnailText; }
    void setThumbnailText(const QString &text);
    QString initials() const;

    void markUnreadable() override;

signals:
    void thumbnailTextChanged();

private:
    QString _thumbnailText;
};
