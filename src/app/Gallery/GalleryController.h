#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

class CachedFileSource;

// One picture of a message on a page of its own: its title, the local copy of the full picture
// (downloaded through the cache; empty until it is there), and the actions of the page's app bar:
// the picture in the viewer window and the file in the browser.
//
//     GalleryController { image: tappedImage }   // thumbnailUrl, imageUrl, filename, fileHash
class GalleryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(QString title READ title NOTIFY imageChanged)
    Q_PROPERTY(QUrl source READ source NOTIFY sourceChanged)

public:
    explicit GalleryController(QObject *parent = nullptr);

    QVariantMap image() const { return _image; }
    void setImage(const QVariantMap &image);
    QString title() const;
    QUrl source() const;

    // Opens the downloaded picture in the viewer window, in place of any viewer already open;
    // nothing while the picture is not downloaded yet.
    Q_INVOKABLE void openViewer() const;
    // Opens the file's link of the service in the browser.
    Q_INVOKABLE void openFileLink() const;

    // Closes every viewer window, then opens one for the file with the title. Failures are logged.
    static QCoro::Task<> openViewerWindow(QString localPath, QString title);

signals:
    void imageChanged();
    void sourceChanged();

private:
    QVariantMap _image;
    CachedFileSource *_file;
};
