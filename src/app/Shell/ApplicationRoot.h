#pragma once

#include "EventBus/Notifier.h"

#include <QObject>
#include <QQmlEngine>

// The root switch's memory: the view tree is rebuilt whenever the theme key (theme, brightness,
// scaling) changes, and the rebuilt main window opens on the tab that was shown.
class ApplicationRoot : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString themeKey READ themeKey NOTIFY themeKeyChanged)

public:
    explicit ApplicationRoot(QObject *parent = nullptr);
    ~ApplicationRoot() override;

    QString themeKey() const { return _themeKey; }
    // The tab the next main window opens on; reading it resets it to the chats.
    Q_INVOKABLE int takeTabToOpen();

signals:
    void themeKeyChanged();

private:
    void onThemeChanged();

    QString _themeKey;
    int _tabToOpen = 0;
    NotifierCallback _onThemeChanged;
};
