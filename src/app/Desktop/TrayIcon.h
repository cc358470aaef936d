#pragma once

#include "EventBus/Notifier.h"

#include <QDBusConnection>
#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>

class DBusMenu;
class QWindow;
class StatusNotifierItem;
class StatusNotifierRegistration;

// The main window's entry in the desktop's tray: the unread count on the icon and in the tooltip, a
// click shows or hides the window, and a menu offers "Open" and "Quit". It follows the unread
// counts through the event bus and speaks the StatusNotifierItem protocol on the session bus.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    // The ids of the menu entries.
    enum MenuEntry { openEntry = 1, quitEntry = 2 };

    TrayIcon(QWindow *window, QImage icon, std::function<int()> unreadCount,
             QDBusConnection bus = QDBusConnection::sessionBus(), QObject *parent = nullptr);
    ~TrayIcon() override;

    // Puts the entry on the bus and announces it to the panel. False (logged) without a bus.
    bool start();
    // The name the entry is served under.
    QString serviceName() const { return _serviceName; }
    // Whether a panel shows the entry, so that the window can be brought back through it.
    bool hostAvailable() const;
    // Reads the unread count again; redraws icon and tooltip when it changed.
    void refresh();

    // The tooltip for a count, in the current language.
    static QString toolTipText(int unreadCount);

signals:
    void hostAvailableChanged(bool available);
    // "Quit" was chosen in the menu.
    void quitRequested();

private:
    void onMenuEntry(int id);

    QPointer<QWindow> _window;
    QImage _icon;
    std::function<int()> _unreadCount;
    QDBusConnection _bus;
    QString _serviceName;
    StatusNotifierItem *_item;
    DBusMenu *_menu;
    StatusNotifierRegistration *_registration = nullptr;
    NotifierCallback _onBadges;
    int _shownCount = -1;
    bool _served = false;
};
