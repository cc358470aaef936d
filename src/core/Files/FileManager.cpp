#include "Files/FileManager.h"

#include "Files/FileSelectManager.h"
#include "Files/PrivateDirectory.h"
#include "Logging/LogCategories.h"
#include "Net/NetworkManagers.h"
#include "Net/ReplySizeLimit.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"

#include <QCoro/QCoroNetworkReply>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
const QString cacheDirectoryName = QStringLiteral("images");

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

bool isCompleteSuccess(QNetworkReply &reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply.error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

QString failureText(QNetworkReply &reply) {
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    return QStringLiteral("HTTP status %1")
        .arg(reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt());
}
} // namespace

// No file the service keeps is larger than what it accepts from a client.
const qint64 FileManager::maxDownloadBytes = FileSelectManager::maxFileBytes;

FileManager &FileManager::defaultManager() {
    static FileManager manager;
    return manager;
}

FileManager::FileManager() = default;
FileManager::~FileManager() = default;

void FileManager::setCacheRoot(const QString &directory) {
    _requestedRoot = directory;
}

QString FileManager::defaultCacheRoot() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/tavuna");
}

QCoro::Task<bool> FileManager::init() {
    // Not the shared temporary folder: other local users could read the pictures there and plant
    // files under the predictable names. What earlier versions left there is never looked at.
    _cacheRoot = _requestedRoot.isEmpty() ? defaultCacheRoot() : _requestedRoot;
    co_return true;
}

QString FileManager::cacheDirectory() const {
    if (!_cacheRoot)
        return {};
    return *_cacheRoot + QLatin1Char('/') + cacheDirectoryName;
}

QString FileManager::completeUrl(const QString &urlOrPath) {
    if (urlOrPath.contains(QLatin1String("://")))
        return urlOrPath;
    return QStringLiteral("https://") + Request::configuration().serviceAddress + QLatin1Char('/') +
           urlOrPath;
}

QString FileManager::_getLocalFilename(const QString &url) {
    QString digest =
        QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Md5).toHex());
    const QString beforeQuery = url.section(QLatin1Char('?'), 0, 0);
    const qsizetype dot = beforeQuery.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return digest;
    const QString extension = beforeQuery.mid(dot + 1).toLower();
    // Only a short run of letters and digits is an extension. Without a "." after the last "/" the
    // text would be a piece of the path, and control characters (a NUL ends a name on disk), blanks
    // or a name too long for the file system would make a name the cache cannot use: the digest
    // alone is the name then, as for scripts, whose extension says nothing about the file.
    static const QRegularExpression usable(QStringLiteral("^[a-z0-9]{1,16}$"));
    if (extension == QLatin1String("php") || !usable.match(extension).hasMatch())
        return digest;
    return digest + QLatin1Char('.') + extension;
}

std::optional<QString> FileManager::getLocalFilePathIfExists(const QString &url) const {
    const auto found = _knownFiles.constFind(_getLocalFilename(completeUrl(url)));
    if (found == _knownFiles.constEnd())
        return std::nullopt;
    return *found;
}

QCoro::Task<bool> FileManager::downloadFile(QString url, Callback callback) {
    url = completeUrl(url);
    if (!_cacheRoot) {
        qCWarning(lcFiles) << "file cache used before init";
        callback(std::nullopt);
        co_return false;
    }
    const QString directory = cacheDirectory();
    // Checked on every call: the cache may have been emptied, or replaced, while the program ran.
    // The root is closed as well, so that nobody else can swap the directory below it.
    auto problem = PrivateDirectory::ensure(*_cacheRoot);
    if (!problem)
        problem = PrivateDirectory::ensure(directory);
    if (problem) {
        qCWarning(lcFiles).noquote() << QStringLiteral("cache directory refused: %1").arg(*problem);
        callback(std::nullopt);
        co_return false;
    }
    const QString fileName = _getLocalFilename(url);
    const QString path = directory + QLatin1Char('/') + fileName;
    if (QFileInfo::exists(path)) {
        _knownFiles.insert(fileName, path);
        callback(path);
        co_return true;
    }
    if (const auto running = _runningDownloads.find(url); running != _runningDownloads.end()) {
        running->append(std::move(callback));
        co_return true;
    }
    _runningDownloads.insert(url, {std::move(callback)});
    co_return co_await _download(url, path);
}

QCoro::Task<bool> FileManager::_download(QString url, QString path) {
    QNetworkRequest request{QUrl(url)};
    ReplySizeLimit::askForUncompressedAnswer(request);
    co_await TrustedCertificates::systemRootsRead();
    std::unique_ptr<QNetworkReply, DeleteLater> reply(_network().get(request));
    const QPointer<ReplySizeLimit> sizeLimit = new ReplySizeLimit(reply.get(), maxDownloadBytes);
    co_await reply.get();

    if (sizeLimit && sizeLimit->exceeded()) {
        qCWarning(lcFiles).noquote()
            << QStringLiteral("download failed: %1").arg(sizeLimit->errorText(QUrl(url).path()));
        _finish(url, std::nullopt);
        co_return false;
    }
    if (!isCompleteSuccess(*reply)) {
        qCWarning(lcFiles).noquote() << QStringLiteral("download failed: %1").arg(failureText(*reply));
        _finish(url, std::nullopt);
        co_return false;
    }
    // Written beside its final name and renamed into place when complete, so that a crash or a
    // full disk never leaves a partial file that later runs would take for the real one. On a full
    // disk a write stores part of the bytes and only says how many: nothing less than all of them
    // is committed.
    const QByteArray content = reply->readAll();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        qCWarning(lcFiles).noquote()
            << QStringLiteral("could not write %1: %2").arg(path, file.errorString());
        _finish(url, std::nullopt);
        co_return false;
    }
    _knownFiles.insert(QFileInfo(path).fileName(), path);
    _finish(url, path);
    co_return true;
}

void FileManager::_finish(const QString &url, const std::optional<QString> &path) {
    // Unregistered before any callback runs, so a callback may ask for the URL again.
    const QList<Callback> callbacks = _runningDownloads.take(url);
    for (const Callback &callback : callbacks)
        callback(path);
}

QNetworkAccessManager &FileManager::_network() {
    TrustedCertificates::applyPending();
    if (!_networkAccessManager) {
        // Never follow a redirect from https to http.
        _networkAccessManager = newNetworkManager(QNetworkRequest::NoLessSafeRedirectPolicy);
    }
    return *_networkAccessManager;
}
