#pragma once

#include "Platform/DBusMenuTypes.h"

#include <QDBusContext>
#include <QObject>

// A flat menu of labelled entries on the session bus (com.canonical.dbusmenu), as the tray entry
// offers it: the panel reads the layout, draws the menu itself and reports clicks.
class DBusMenu : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version CONSTANT)
    Q_PROPERTY(QString TextDirection READ textDirection CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath CONSTANT)

public:
    static inline const QString objectPath = QStringLiteral("/MenuBar");

    // Entry ids start at 1: 0 is the menu itself.
    struct Entry {
        int id;
        QString label;
    };

    explicit DBusMenu(QList<Entry> entries, QObject *parent = nullptr);

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    Q_SCRIPTABLE uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                                DBusMenuLayoutItem &layout);
    Q_SCRIPTABLE QList<DBusMenuItemProperties> GetGroupProperties(const QList<int> &ids,
                                                                  const QStringList &propertyNames);
    Q_SCRIPTABLE QDBusVariant GetProperty(int id, const QString &name);
    Q_SCRIPTABLE void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
    // The ids among the events that are no entry of this menu.
    Q_SCRIPTABLE QList<int> EventGroup(const QList<DBusMenuEvent> &events);
    // The menu never changes while it is open: nothing to update.
    Q_SCRIPTABLE bool AboutToShow(int id);
    Q_SCRIPTABLE QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

signals:
    // To the owner: an entry was clicked.
    void triggered(int id);

private:
    bool exists(int id) const;
    QVariantMap properties(int id, const QStringList &names) const;
    // Handles one event; false when the id is no entry.
    bool handle(int id, const QString &eventId);

    QList<Entry> _entries;
};
