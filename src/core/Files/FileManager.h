#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// The download cache of pictures and files the service refers to by URL. Each file is kept under
// a name made from a digest of its URL in the directory "images" below the cache root; at most one
// download per URL runs at a time, and everyone asking for that URL meanwhile waits for it. The
// root and the directory are the user's own and closed to everyone else; a download into a
// directory that is not is refused. A download larger than any file the service keeps is ended as
// soon as that shows, and nothing of it is kept.
class FileManager {
public:
    // Called once per request with the local path, or with none when the download failed.
    using Callback = std::function<void(std::optional<QString>)>;

    static FileManager &defaultManager();
    // The most a download may hold.
    static const qint64 maxDownloadBytes;

    FileManager();
    ~FileManager();
    FileManager(const FileManager &) = delete;
    FileManager &operator=(const FileManager &) = delete;

    // A directory to keep the cache below instead of the user's cache directory; call before init.
    void setCacheRoot(const QString &directory);
    // Settles the cache root: the one set, else defaultCacheRoot().
    QCoro::Task<bool> init();
    // "tavuna" in the user's own cache directory.
    static QString defaultCacheRoot();
    // The directory the files are kept in; empty before init.
    QString cacheDirectory() const;

    // The local path of a file this process has downloaded or found on disk; does not look at the disk.
    std::optional<QString> getLocalFilePathIfExists(const QString &url) const;
    // Announces the local path of a URL's file to the callback, at once when it is on disk, else
    // when its download ends. Completes with false when this call's download failed.
    QCoro::Task<bool> downloadFile(QString url, Callback callback);

    // A URL, or a path on the service host ("files/ab.jpg") completed to its https URL.
    static QString completeUrl(const QString &urlOrPath);
    // Downloads started and not yet completed.
    int runningDownloadCount() const { return int(_runningDownloads.size()); }
    // The digest of the completed URL, with its lower-cased extension where it has a usable one.
    static QString _getLocalFilename(const QString &url);

private:
    QCoro::Task<bool> _download(QString url, QString path);
    void _finish(const QString &url, const std::optional<QString> &path);
    QNetworkAccessManager &_network();

    std::optional<QString> _cacheRoot;
    QString _requestedRoot;
    QHash<QString, QString> _knownFiles;               // local file name -> local path
    QHash<QString, QList<Callback>> _runningDownloads; // completed URL -> waiting callbacks
    // Owned by the application object: network objects left for the end of the process outlive
    // the TLS backend and crash its threads on the way out.
    QPointer<QNetworkAccessManager> _networkAccessManager;
};
