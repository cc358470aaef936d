#pragma once

#include "EventBus/Notifier.h"

#include <QObject>
#include <QQmlEngine>
#include <QTimer>

// The main window's title: the application name, or "Loading data" with one to three cycling dots
// while a full fetch runs. Created during a fetch it shows the text without dots until the next
// start of a fetch.
class MainTitleModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY textChanged)
    // The window's title: the application name, and "offline" while the service cannot be reached.
    Q_PROPERTY(QString windowTitle READ windowTitle NOTIFY windowTitleChanged)

public:
    explicit MainTitleModel(QObject *parent = nullptr);
    ~MainTitleModel() override;

    QString text() const;
    QString windowTitle() const;
    bool loading() const { return _loading; }
    int dotCount() const { return _dotCount; }
    bool animating() const { return _animation.isActive(); }

    static constexpr int dotInterval = 200;

signals:
    void textChanged();
    void windowTitleChanged();

private:
    void onLoadingStarted();
    void onLoadingFinished();

    bool _loading;
    int _dotCount = 0;
    QTimer _animation;
    NotifierCallback _onStarted;
    NotifierCallback _onFinished;
};
