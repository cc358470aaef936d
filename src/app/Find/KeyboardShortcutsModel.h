#pragma once

#include <QAbstractListModel>
#include <QQmlEngine>

// The rows of the "Keyboard shortcuts" dialog: every key of the window with what it does, in the
// user's language. One table here, so that the dialog and its test read the same list.
//
// Roles (QML names):
//   keys     the keys as the user presses them ("Ctrl+K"; alternatives separated by " / ")
//   action   what they do
class KeyboardShortcutsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT

public:
    enum Role { KeysRole = Qt::UserRole + 1, ActionRole };

    struct Entry {
        const char *keys;
        const char *action;
    };
    static const QList<Entry> &entries();

    explicit KeyboardShortcutsModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
};
