#include "KeyboardFocus.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>

KeyboardFocus::KeyboardFocus(QObject *parent)
    : QObject(parent) {
    qApp->installEventFilter(this);
}

KeyboardFocus::~KeyboardFocus() {
    qApp->removeEventFilter(this);
}

void KeyboardFocus::setInUse(bool inUse) {
    if (inUse != _inUse) {
        _inUse = inUse;
        emit inUseChanged();
    }
}

bool KeyboardFocus::pressFocusedButton(QObject *watched, const QKeyEvent &key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if (!enter || modifiers != Qt::NoModifier || !watched->inherits("QQuickAbstractButton")) {
        return false;
    }
    auto *button = qobject_cast<QQuickItem *>(watched);
    if (!button || !button->hasActiveFocus() || !button->isEnabled()) {
        return false;
    }
    // The button's own Space handling presses it (and toggles a check box or switch) on release.
    const QEvent::Type type = key.type();
    QKeyEvent space(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), key.isAutoRepeat());
    QCoreApplication::sendEvent(button, &space);
    return true;
}

bool KeyboardFocus::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Every key event reaches the filter once per item it travels through; only the window's
        // delivery to the focused item is looked at.
        if (!qobject_cast<QQuickItem *>(watched)) {
            break;
        }
        const auto &key = static_cast<const QKeyEvent &>(*event);
        if (event->type() == QEvent::KeyPress) {
            setInUse(true);
        }
        if (pressFocusedButton(watched, key)) {
            return true;
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setInUse(false);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
