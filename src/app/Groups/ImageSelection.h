#pragma once

#include "Files/FileSelectManager.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <optional>

// The picture of a group on its settings screen: the one the user has just chosen, else the
// group's current picture (until the user removes it), else none. The file selection behind it is
// what saving the group sends.
class ImageSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Part of the group settings")
    // The bytes of the chosen picture; empty while none is chosen.
    Q_PROPERTY(QByteArray chosenImage READ chosenImage NOTIFY changed)
    Q_PROPERTY(bool hasChosenImage READ hasChosenImage NOTIFY changed)
    // The URL of the group's current picture while it is the one shown; empty otherwise.
    Q_PROPERTY(QString shownUrl READ shownUrl NOTIFY changed)
    // There is a picture to remove.
    Q_PROPERTY(bool removable READ removable NOTIFY changed)

public:
    explicit ImageSelection(QObject *parent = nullptr);

    void setCurrentUrl(const QString &url);
    QByteArray chosenImage() const { return _chosenImage.value_or(QByteArray()); }
    bool hasChosenImage() const { return _chosenImage.has_value(); }
    QString shownUrl() const;
    bool removable() const;
    FileSelectManager &files() { return _files; }
    bool imageRemoved() const { return _files.imageRemoved(); }

    // Opens the file-open dialog; the first file chosen becomes the picture.
    Q_INVOKABLE void choose();
    // No picture: neither the chosen one nor the group's current one.
    Q_INVOKABLE void remove();

signals:
    void changed();

private:
    QCoro::Task<> readChosenImage();

    FileSelectManager _files;
    // The files of the last choice, until the picture is removed.
    QList<SelectedFile> _chosenFiles;
    QString _currentUrl;
    std::optional<QByteArray> _chosenImage;
};
