#include "Platform/StatusNotifierItem.h"

StatusNotifierItem::StatusNotifierItem(QString id, QString title, QDBusObjectPath menu, QObject *parent)
    : QObject(parent)
    , _id(std::move(id))
    , _title(std::move(title))
    , _menu(std::move(menu)) {
    _toolTip.title = _title;
}

void StatusNotifierItem::setIcon(StatusNotifierImages icon) {
    _icon = std::move(icon);
    emit NewIcon();
}

void StatusNotifierItem::setToolTip(const QString &text) {
    if (_toolTip.text == text)
        return;
    _toolTip.text = text;
    emit NewToolTip();
}

void StatusNotifierItem::Activate(int, int) {
    emit activated();
}

// A middle click shows the window too; most panels offer nothing else for it.
void StatusNotifierItem::SecondaryActivate(int, int) {
    emit activated();
}

// The menu is offered over the menu path; a panel that cannot show it gets no menu.
void StatusNotifierItem::ContextMenu(int, int) {}

void StatusNotifierItem::Scroll(int, const QString &) {}
