#pragma once

#include "Platform/FileOpenDialog.h"

#include <QObject>
#include <QQmlEngine>
#include <QQuickItem>
#include <QStringList>
#include <QUrl>

// The way from the file selection (core, no QML) to the window's file-open dialog (QML): a request
// to open the dialog, and the files chosen or the dialog cancelled. The window's FileDialogHost
// attaches itself while it exists.
class FileDialogRequests : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static FileDialogRequests &instance();
    static FileDialogRequests *create(QQmlEngine *, QJSEngine *);
    // Makes the desktop's file chooser the one the file selection opens, with the window's own
    // dialog where the desktop has none.
    static void installAsFileOpenDialog();

    bool hasHost() const { return _hosts > 0; }
    Q_INVOKABLE void attachHost() { ++_hosts; }
    Q_INVOKABLE void detachHost() { --_hosts; }
    // The dialog closed: the chosen files, none when it was cancelled.
    Q_INVOKABLE void finish(const QList<QUrl> &files);
    // The toolkit's own dialog in the window of `item` is drawn flat: its shadow needs shaders,
    // without which the software renderer would leave the whole dialog out.
    Q_INVOKABLE static void drawDialogsFlat(QQuickItem *item);

    // Where the dialog starts: the pictures folder for a picture, the home folder otherwise (and
    // when there is no pictures folder).
    static QUrl startFolder(FileOpenDialog::Kind kind);

signals:
    // A picture is asked for: images are offered first. The dialog opens in the folder given.
    void openRequested(bool picture, const QUrl &folder);
    void finished(const QStringList &paths);

private:
    FileDialogRequests() = default;

    int _hosts = 0;
};

// The file-open dialog of the window, for the file selection.
class QuickFileOpenDialog : public FileOpenDialog {
public:
    QCoro::Task<QStringList> chooseFiles(Kind kind) override;
};
