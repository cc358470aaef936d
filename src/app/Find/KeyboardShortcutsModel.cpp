/*
 * Serves a fixed table of shortcuts as a flat, read-only list model. entries() holds the
 * untranslated source texts, and data() translates the requested one at each call, so the language
 * is the one installed at that moment. The rows stay the same while the program runs, which is why
 * the model sends no insert, remove or reset signals.
 */
#include "KeyboardShortcutsModel.h"

#include <QCoreApplication>

namespace {
// Has to equal the context written out in the table: QT_TRANSLATE_NOOP needs a literal for the
// extraction tool, while the lookup uses this constant. With a different value translate() would
// find nothing and return the source text.
constexpr const char *context = "KeyboardShortcuts";
} // namespace

const QList<KeyboardShortcutsModel::Entry> &KeyboardShortcutsModel::entries() {
    // Built at the first call; the order here is the order of the rows. The macro only marks a
    // text and leaves the plain pointer, so a new row needs it around both texts.
    static const QList<Entry> list{
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+K"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Go to a chat")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+F"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Search in the open chat")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+Shift+F"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Search in all chats")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+N"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "New chat")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Alt+↑ / Alt+↓"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Previous / next chat")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Alt+Shift+↑ / Alt+Shift+↓"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Previous / next unread chat")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+1 … Ctrl+4"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Chats, Events, Messages, Settings")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+Tab / Ctrl+Shift+Tab"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Next / previous tab")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+Plus / Ctrl+Minus / Ctrl+0"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Larger / smaller / normal size")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Page Up / Page Down"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Scroll the conversation")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+End"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Go to the newest message")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+V"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "Paste a picture, files or text")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Esc"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts",
                           "Close the popup or dialog; else cancel the quote or the attached files; else "
                           "clear the search; else leave the chat")},
        {QT_TRANSLATE_NOOP("KeyboardShortcuts", "Ctrl+/ or F1"),
         QT_TRANSLATE_NOOP("KeyboardShortcuts", "These keyboard shortcuts")},
    };
    return list;
}

KeyboardShortcutsModel::KeyboardShortcutsModel(QObject *parent)
    : QAbstractListModel(parent) {}

int KeyboardShortcutsModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(entries().size());
}

QVariant KeyboardShortcutsModel::data(const QModelIndex &index, int role) const {
    // Turns away an invalid index and one past the last row, so that at() below stays in range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) {
        return {};
    }
    const Entry &entry = entries().at(index.row());
    switch (role) {
    case KeysRole:
        return QCoreApplication::translate(context, entry.keys);
    case Qt::DisplayRole:
    case ActionRole:
        return QCoreApplication::translate(context, entry.action);
    default:
        return {};
    }
}

QHash<int, QByteArray> KeyboardShortcutsModel::roleNames() const {
    // Replaces the base class's names, so QML sees just these two; data() still answers
    // Qt::DisplayRole for C++ views.
    return {{KeysRole, "keys"}, {ActionRole, "action"}};
}
