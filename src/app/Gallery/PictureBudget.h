#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QUrl>

// A local picture for an image view that decodes it whole, or nothing when its header claims more
// pixels than the client decodes; the refusal goes to the log with the file's name.
//
//     Image { source: PictureBudget.withinBudget(viewer.imageSource) }
class PictureBudget : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PictureBudget(QObject *parent = nullptr);

    Q_INVOKABLE static QUrl withinBudget(const QUrl &localFile);
};
