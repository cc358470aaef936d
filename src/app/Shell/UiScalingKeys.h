#pragma once

#include <QObject>
#include <QQmlEngine>

// Ctrl+plus, Ctrl+minus and Ctrl+0: the UI scaling one step up or down among the values its setting
// offers, or back to 100 %. A change is stored and rebuilds the window as the settings' slider does.
class UiScalingKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // One value up (1) or down (-1); false at either end of the range, where nothing changes.
    Q_INVOKABLE static bool step(int direction);
    // Back to 100 %; false when it is there already.
    Q_INVOKABLE static bool reset();

private:
    static bool apply(const QString &value);
};
