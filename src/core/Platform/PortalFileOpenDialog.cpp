/*
 * Asks the desktop portal over D-Bus for files and opens another dialog when the portal does not
 * take the request. chooseFiles() awaits askPortal(), which subscribes to the request's signal,
 * sends OpenFile, moves the subscription if the returned handle differs, and then awaits the
 * answer. That gives paths, an empty list for a cancel, or nullopt, which leads to the fallback. A
 * malformed answer throws in localPaths() and passes through chooseFiles() without opening the
 * fallback.
 */
#include "Platform/PortalFileOpenDialog.h"

#include "Logging/LogCategories.h"
#include "Platform/PortalFileFilter.h"
#include "Platform/PortalRequest.h"

#include <QCoreApplication>
#include <QCoro/QCoroSignal>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>
#include <stdexcept>

namespace {
const auto portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const auto portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto fileChooserInterface = QStringLiteral("org.freedesktop.portal.FileChooser");
// Long enough for the bus to start the portal on a first call.
constexpr int openCallTimeoutMs = 10000;

// A token of this process's own, unique among its requests.
QString newHandleToken() {
    // The counter keeps tokens apart within the process; the first one reads "files_1_" and a
    // random number. The token becomes the last element of an object path, so it may hold only
    // letters, digits and underscores.
    static uint counter = 0;
    return QStringLiteral("files_%1_%2").arg(++counter).arg(QRandomGenerator::global()->generate());
}

PortalFileFilter pictureFilter() {
    PortalFileFilter filter{QCoreApplication::translate("PortalFileOpenDialog", "Pictures"), {}};
    for (const char *type : {"image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp"})
        filter.rules.append({PortalFileFilter::mediaType, QString::fromLatin1(type)});
    return filter;
}

PortalFileFilter anyFileFilter() {
    return {QCoreApplication::translate("PortalFileOpenDialog", "All files"),
            {{PortalFileFilter::glob, QStringLiteral("*")}}};
}

QVariantMap openOptions(FileOpenDialog::Kind kind, const QString &token) {
    QVariantMap options{
        {QStringLiteral("handle_token"), token},
        {QStringLiteral("multiple"), true},
        {QStringLiteral("modal"), true},
    };
    // The portal takes the folder as a file name in bytes, with its terminating zero.
    QByteArray folder = QFile::encodeName(FileOpenDialog::startFolder(kind));
    // The terminator QByteArray keeps internally is not part of its size and would not be sent, so
    // the zero is appended as data: "/home" travels as six bytes.
    folder.append('\0');
    options.insert(QStringLiteral("current_folder"), folder);
    if (kind == FileOpenDialog::Kind::picture) {
        const PortalFileFilter pictures = pictureFilter();
        options.insert(QStringLiteral("filters"),
                       QVariant::fromValue(QList<PortalFileFilter>{pictures, anyFileFilter()}));
        // The portal expects the current filter to be one of the offered ones, so the same object
        // goes into both options.
        options.insert(QStringLiteral("current_filter"), QVariant::fromValue(pictures));
    }
    return options;
}

// The local paths of the portal's "uris"; throws with a message when the answer is not a list of
// at most maxChosenFiles existing local files.
QStringList localPaths(const QVariant &uris) {
    // A successful answer without the entry counts as nothing chosen, the same empty list a cancel
    // gives.
    if (!uris.isValid())
        return {};
    if (uris.typeId() != QMetaType::QStringList)
        throw std::runtime_error("the file chooser answered without a list of files");
    const QStringList list = uris.toStringList();
    // Checked before any address is parsed or the disk is touched: 100 files pass, 101 fail the
    // whole choice.
    if (list.size() > PortalFileOpenDialog::maxChosenFiles)
        throw std::runtime_error(QStringLiteral("the file chooser gave %1 files; at most %2 can be chosen")
                                     .arg(list.size())
                                     .arg(PortalFileOpenDialog::maxChosenFiles)
                                     .toStdString());
    QStringList paths;
    for (const QString &uri : list) {
        const QUrl url(uri);
        const bool onThisMachine = url.host().isEmpty() || url.host() == QLatin1String("localhost");
        if (!url.isValid() || !url.isLocalFile() || !onThisMachine)
            throw std::runtime_error(
                QStringLiteral("the file chooser gave something that is not a local file: %1")
                    .arg(uri)
                    .toStdString());
        const QString path = url.toLocalFile();
        // Refuses folders and files that are gone by now. One bad entry fails the whole choice
        // rather than being dropped silently.
        if (!QFileInfo(path).isFile())
            throw std::runtime_error(QStringLiteral("the file chooser gave a path that is not a file: %1")
                                         .arg(path)
                                         .toStdString());
        paths.append(path);
    }
    return paths;
}
} // namespace

PortalFileOpenDialog::PortalFileOpenDialog(QDBusConnection connection,
                                           std::unique_ptr<FileOpenDialog> fallback,
                                           std::function<QString()> parentWindow)
    : _connection(std::move(connection))
    , _fallback(std::move(fallback))
    , _parentWindow(std::move(parentWindow)) {
    PortalFileFilter::registerTypes();
}

QCoro::Task<QStringList> PortalFileOpenDialog::chooseFiles(Kind kind) {
    // An empty list is still a value, so a cancel returns here and does not bring up a second
    // dialog.
    if (std::optional<QStringList> chosen = co_await askPortal(kind))
        co_return *chosen;
    co_return co_await _fallback->chooseFiles(kind);
}

QCoro::Task<std::optional<QStringList>> PortalFileOpenDialog::askPortal(Kind kind) {
    if (!_connection.isConnected())
        co_return std::nullopt;
    const QString token = newHandleToken();
    PortalRequest request(_connection, portalService);
    if (!request.listenAt(PortalRequest::expectedPath(_connection, token)))
        co_return std::nullopt;
    // Listening before asking: a portal that answers at once is not missed.
    auto answer = qCoro(&request, &PortalRequest::ended);

    auto message = QDBusMessage::createMethodCall(portalService, portalPath, fileChooserInterface,
                                                  QStringLiteral("OpenFile"));
    const QString title = kind == Kind::picture
                              ? QCoreApplication::translate("PortalFileOpenDialog", "Choose a picture")
                              : QCoreApplication::translate("PortalFileOpenDialog", "Choose files");
    message << (_parentWindow ? _parentWindow() : QString()) << title << openOptions(kind, token);
    // The time-out covers only the reply that carries the request's handle. The user's choice
    // comes later through the signal and has no time limit.
    QDBusPendingCallWatcher call(_connection.asyncCall(message, openCallTimeoutMs));
    co_await qCoro(&call, &QDBusPendingCallWatcher::finished);
    const QDBusPendingReply<QDBusObjectPath> handle = call;
    if (handle.isError()) {
        qCInfo(lcFiles).noquote() << "no file chooser portal:" << handle.error().name()
                                  << handle.error().message();
        co_return std::nullopt;
    }
    // Older portals ignore the token and name the request themselves.
    if (!request.listenAt(handle.value().path()))
        co_return std::nullopt;

    // Also resumes when the portal leaves the bus, then with endedOtherwise, which leads to the
    // fallback below.
    const auto [response, results] = co_await std::move(answer);
    if (response == PortalRequest::cancelled)
        co_return QStringList();
    if (response != PortalRequest::success) {
        qCInfo(lcFiles) << "the file chooser portal ended without an answer:" << response;
        co_return std::nullopt;
    }
    co_return localPaths(results.value(QStringLiteral("uris")));
}
