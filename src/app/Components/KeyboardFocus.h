#pragma once

#include <QObject>
#include <QQmlEngine>

class QKeyEvent;

// What the keyboard does to focus beyond the toolkit's defaults. The focus ring shows while the
// user works with the keyboard (from a key press until the next mouse or touch press), so that a
// click leaves no ring behind but Tab always shows where it went. Enter and Return press a focused
// button as Space does: people expect both, and the toolkit knows only Space.
class KeyboardFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool inUse READ inUse NOTIFY inUseChanged)

public:
    explicit KeyboardFocus(QObject *parent = nullptr);
    ~KeyboardFocus() override;

    bool inUse() const { return _inUse; }

signals:
    void inUseChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setInUse(bool inUse);
    // Enter on a focused button becomes Space; true when the key was taken.
    static bool pressFocusedButton(QObject *watched, const QKeyEvent &key);

    bool _inUse = false;
};
