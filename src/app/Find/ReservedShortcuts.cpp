/*
 * Filters the whole application's events and stops ShortcutOverride for the listed keys before the
 * focused control receives it. The texts serve comparison and reading back, the parsed sequences
 * serve matching, and setSequences replaces both together. The application object must exist
 * before one of these is constructed.
 */
#include "ReservedShortcuts.h"

#include <QCoreApplication>
#include <QKeyEvent>

ReservedShortcuts::ReservedShortcuts(QObject *parent)
    : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

ReservedShortcuts::~ReservedShortcuts() {
    // The application may be destroyed first; instance() is then null and there is nothing to
    // remove.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
}

void ReservedShortcuts::setSequences(const QStringList &sequences) {
    if (sequences == _texts) {
        return;
    }
    _texts = sequences;
    _sequences.clear();
    for (const QString &text : sequences) {
        _sequences.append(QKeySequence(text, QKeySequence::PortableText));
    }
    emit sequencesChanged();
}

bool ReservedShortcuts::isReserved(const QKeySequence &pressed) const {
    return _sequences.contains(pressed);
}

bool ReservedShortcuts::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Built from one key press, so a listed sequence of several steps, such as "Ctrl+K,
        // Ctrl+C", does not match.
        if (isReserved(QKeySequence(key->keyCombination()))) {
            // Not overridden: the window's shortcut map goes on to the shortcut.
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
