/*
 * Answers a panel's D-Bus calls about a fixed one-level menu whose entries are set at
 * construction. Layout and property queries build their answers through properties(), which reads
 * _entries and lets only() drop what was not asked for. Single and grouped events both go through
 * handle(), which turns a click into the triggered signal. An unknown id gets a D-Bus error from
 * the single calls that look it up, while the group calls skip it or list it.
 */
#include "Platform/DBusMenu.h"

#include <QDBusError>

namespace {
constexpr uint layoutRevision = 1;
constexpr int rootId = 0;

QVariantMap only(QVariantMap properties, const QStringList &names) {
    // No names means all properties, not none.
    if (names.isEmpty())
        return properties;
    for (auto it = properties.begin(); it != properties.end();)
        it = names.contains(it.key()) ? std::next(it) : properties.erase(it);
    return properties;
}
} // namespace

DBusMenu::DBusMenu(QList<Entry> entries, QObject *parent)
    : QObject(parent)
    , _entries(std::move(entries)) {}

uint DBusMenu::GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                         DBusMenuLayoutItem &layout) {
    if (!exists(parentId)) {
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no menu entry %1").arg(parentId));
        // Qt D-Bus ignores the return value once an error reply was sent.
        return layoutRevision;
    }
    layout = {parentId, properties(parentId, propertyNames), {}};
    // Depth 0 asks for the parent alone. Any other depth, negative ones included, gives all
    // entries, as there is just one level below the root.
    if (parentId == rootId && recursionDepth != 0) {
        for (const Entry &entry : _entries)
            layout.children.append({entry.id, properties(entry.id, propertyNames), {}});
    }
    return layoutRevision;
}

QList<DBusMenuItemProperties> DBusMenu::GetGroupProperties(const QList<int> &ids,
                                                           const QStringList &propertyNames) {
    QList<DBusMenuItemProperties> found;
    for (int id : ids) {
        if (exists(id))
            found.append({id, properties(id, propertyNames)});
    }
    return found;
}

QDBusVariant DBusMenu::GetProperty(int id, const QString &name) {
    const QVariantMap all = properties(id, {name});
    // A known id can fail too: the root has no "label", only "children-display".
    if (!exists(id) || !all.contains(name)) {
        sendErrorReply(QDBusError::InvalidArgs,
                       QStringLiteral("no property %1 of menu entry %2").arg(name).arg(id));
        return {};
    }
    return QDBusVariant(all.value(name));
}

void DBusMenu::Event(int id, const QString &eventId, const QDBusVariant &, uint) {
    if (!handle(id, eventId))
        sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("no menu entry %1").arg(id));
}

QList<int> DBusMenu::EventGroup(const QList<DBusMenuEvent> &events) {
    QList<int> unknown;
    for (const DBusMenuEvent &event : events) {
        if (!handle(event.id, event.eventId))
            unknown.append(event.id);
    }
    return unknown;
}

bool DBusMenu::AboutToShow(int) {
    return false;
}

QList<int> DBusMenu::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors) {
    for (int id : ids) {
        if (!exists(id))
            idErrors.append(id);
    }
    return {};
}

bool DBusMenu::exists(int id) const {
    return id == rootId ||
           std::any_of(_entries.begin(), _entries.end(), [id](const Entry &entry) { return entry.id == id; });
}

QVariantMap DBusMenu::properties(int id, const QStringList &names) const {
    if (id == rootId)
        return only({{QStringLiteral("children-display"), QStringLiteral("submenu")}}, names);
    for (const Entry &entry : _entries) {
        if (entry.id == id) {
            // An underscore marks the access key; one meant as text is doubled.
            QString label = entry.label;
            // "save_as" is sent as "save__as", so the panel draws one underscore.
            label.replace(QLatin1Char('_'), QStringLiteral("__"));
            return only({{QStringLiteral("label"), label}}, names);
        }
    }
    return {};
}

bool DBusMenu::handle(int id, const QString &eventId) {
    if (!exists(id))
        return false;
    // Other events, and clicks on the root, count as handled but emit nothing.
    if (id != rootId && eventId == QLatin1String("clicked"))
        emit triggered(id);
    return true;
}
