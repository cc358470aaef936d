#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QUrl>

// What the round picture of a row shows: the downloaded thumbnail when the cache has it, else the
// initials of the thumbnail text. A thumbnail that is not cached yet is downloaded, and the picture
// appears when the download completes, as long as this object still exists and still wants that URL.
class ListImageSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString thumbnailUrl READ thumbnailUrl WRITE setThumbnailUrl NOTIFY thumbnailUrlChanged)
    Q_PROPERTY(QString thumbnailText READ thumbnailText WRITE setThumbnailText NOTIFY thumbnailTextChanged)
    // The local file to show; empty while there is none (or it could not be read).
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY thumbnailTextChanged)

public:
    explicit ListImageSource(QObject *parent = nullptr);

    QString thumbnailUrl() const { return _thumbnailUrl; }
    void setThumbnailUrl(const QString &url);
    QString thumbnailText() const { return _thumbnailText; }
    void setThumbnailText(const QString &text);
    QUrl source() const { return _source; }
    QString initials() const;

    // The view could not decode the file: show the initials until the URL changes.
    Q_INVOKABLE void markUnreadable();

signals:
    void thumbnailUrlChanged();
    void thumbnailTextChanged();
    void sourceChanged();

private:
    // Looks into the cache again and starts a download when the file is not there.
    void update(bool mayDownload);
    void setSource(const QUrl &source);

    QString _thumbnailUrl;
    QString _thumbnailText;
    QUrl _source;
    bool _unreadable = false;
};
