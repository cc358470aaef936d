/*
 * Carries a file selection from C++ to a dialog in QML and back. chooseFiles() emits openRequested
 * on the one shared FileDialogRequests and suspends; a later finish() emits finished, which
 * resumes the coroutine with the local paths. A host has to be attached first, else chooseFiles()
 * throws.
 */
#include "FileDialogRequests.h"

#include "Platform/PortalFileOpenDialog.h"

#include <QCoro/QCoroSignal>
#include <QGuiApplication>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QWindow>
#include <stdexcept>

FileDialogRequests &FileDialogRequests::instance() {
    // Allocated once and never deleted, so static destruction at exit does not touch it and
    // pointers held by QML stay valid.
    static FileDialogRequests *requests = new FileDialogRequests;
    return *requests;
}

FileDialogRequests *FileDialogRequests::create(QQmlEngine *, QJSEngine *) {
    FileDialogRequests *requests = &instance();
    // The QML engine would otherwise own what this factory returns and delete it with itself,
    // while instance() went on handing it out.
    QJSEngine::setObjectOwnership(requests, QJSEngine::CppOwnership);
    return requests;
}

namespace {
// The window the desktop's chooser is shown over, in the portal's notation; only X11 windows can
// be named without asking the compositor first.
QString parentWindowForPortal() {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    QWindow *window = QGuiApplication::focusWindow();
    for (QWindow *topLevel : QGuiApplication::topLevelWindows()) {
        // The focused window wins; without one, the first visible top-level window is taken and
        // later ones are passed over.
        if (!window && topLevel->isVisible())
            window = topLevel;
    }
    // The id is written in base 16: window 255 becomes "x11:ff".
    return window ? QStringLiteral("x11:%1").arg(window->winId(), 0, 16) : QString();
}
} // namespace

void FileDialogRequests::installAsFileOpenDialog() {
    FileOpenDialog::install(std::make_unique<PortalFileOpenDialog>(
        QDBusConnection::sessionBus(), std::make_unique<QuickFileOpenDialog>(), parentWindowForPortal));
}

void FileDialogRequests::finish(const QList<QUrl> &files) {
    QStringList paths;
    for (const QUrl &file : files) {
        if (file.isLocalFile()) {
            paths.append(file.toLocalFile());
        }
    }
    // Emitted for an empty list as well, since a cancelled dialog must also resume the waiting
    // coroutine.
    emit finished(paths);
}

void FileDialogRequests::drawDialogsFlat(QQuickItem *item) {
    QQuickWindow *window = item ? item->window() : nullptr;
    if (!window)
        return;
    for (QObject *dialog : window->findChildren<QObject *>()) {
        if (dialog->inherits("QQuickFileDialogImpl"))
            QQmlProperty(dialog, QStringLiteral("Material.elevation"), qmlContext(dialog)).write(0);
    }
}

QUrl FileDialogRequests::startFolder(FileOpenDialog::Kind kind) {
    return QUrl::fromLocalFile(FileOpenDialog::startFolder(kind));
}

QCoro::Task<QStringList> QuickFileOpenDialog::chooseFiles(Kind kind) {
    FileDialogRequests &requests = FileDialogRequests::instance();
    if (!requests.hasHost()) {
        throw std::runtime_error("no window to show the file dialog in");
    }
    // Listening before asking: a dialog that answers at once is not missed.
    auto answer = qCoro(&requests, &FileDialogRequests::finished);
    emit requests.openRequested(kind == Kind::picture, FileDialogRequests::startFolder(kind));
    co_return co_await std::move(answer);
}
