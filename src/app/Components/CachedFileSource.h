#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// The local copy of a file the service refers to by URL (a picture, a thumbnail): the cached file when
// the download cache has it, else nothing while it is being downloaded. The file appears as soon as
// the download completes, as long as this object still exists and still wants that URL. A picture
// whose header claims more pixels than the client decodes is never handed to a view: it is
// unreadable, and the log says why.
//
//     CachedFileSource { id: thumb; url: modelData.thumbnailUrl }
//     Image { source: thumb.source }
class CachedFileSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    // The local file to show; empty while there is none (or it could not be read).
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)

public:
    explicit CachedFileSource(QObject *parent = nullptr);

    QString url() const { return _url; }
    void setUrl(const QString &url);
    QUrl source() const { return _source; }

    // The view could not decode the file: show nothing until the URL changes.
    Q_INVOKABLE virtual void markUnreadable();

signals:
    void urlChanged();
    void sourceChanged();

protected:
    bool unreadable() const { return _unreadable; }

private:
    // Looks into the cache again and starts a download when the file is not there.
    void update(bool mayDownload);
    void setSource(const QUrl &source);

    QString _url;
    QUrl _source;
    bool _unreadable = false;
};
