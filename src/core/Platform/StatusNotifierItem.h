#pragma once

#include "Platform/StatusNotifierTypes.h"

#include <QDBusObjectPath>
#include <QObject>

// The tray entry as the desktop's panel sees it over the StatusNotifierItem protocol: an object on the
// session bus with the icon, the tooltip and the path of the menu, which the panel reads and calls
// Activate on when clicked. Putting it on the bus and announcing it to the panel are the owner's job.
class StatusNotifierItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category CONSTANT)
    Q_PROPERTY(QString Id READ id CONSTANT)
    Q_PROPERTY(QString Title READ title CONSTANT)
    Q_PROPERTY(QString Status READ status CONSTANT)
    Q_PROPERTY(int WindowId READ windowId CONSTANT)
    Q_PROPERTY(QString IconThemePath READ noName CONSTANT)
    Q_PROPERTY(QString IconName READ noName CONSTANT)
    Q_PROPERTY(StatusNotifierImages IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ noName CONSTANT)
    Q_PROPERTY(StatusNotifierImages OverlayIconPixmap READ noImages CONSTANT)
    Q_PROPERTY(QString AttentionIconName READ noName CONSTANT)
    Q_PROPERTY(StatusNotifierImages AttentionIconPixmap READ noImages CONSTANT)
    Q_PROPERTY(QString AttentionMovieName READ noName CONSTANT)
    Q_PROPERTY(StatusNotifierToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu CONSTANT)
    Q_PROPERTY(QDBusObjectPath Menu READ menu CONSTANT)

public:
    static inline const QString objectPath = QStringLiteral("/StatusNotifierItem");

    StatusNotifierItem(QString id, QString title, QDBusObjectPath menu, QObject *parent = nullptr);

    QString category() const { return QStringLiteral("Communications"); }
    QString id() const { return _id; }
    QString title() const { return _title; }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    StatusNotifierImages iconPixmap() const { return _icon; }
    StatusNotifierToolTip toolTip() const { return _toolTip; }
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return _menu; }

    // The icon in one or more sizes; the panel picks the one that fits.
    void setIcon(StatusNotifierImages icon);
    void setToolTip(const QString &text);

public slots:
    // Called by the panel: a click, a middle click, a right click (only by panels that cannot show
    // the menu themselves) and the mouse wheel.
    Q_SCRIPTABLE void Activate(int x, int y);
    Q_SCRIPTABLE void SecondaryActivate(int x, int y);
    Q_SCRIPTABLE void ContextMenu(int x, int y);
    Q_SCRIPTABLE void Scroll(int delta, const QString &orientation);

signals:
    // To the panel: read the icon or the tooltip again.
    Q_SCRIPTABLE void NewIcon();
    Q_SCRIPTABLE void NewToolTip();

    // To the owner: the entry was clicked.
    void activated();

private:
    static QString noName() { return {}; }
    static StatusNotifierImages noImages() { return {}; }

    QString _id;
    QString _title;
    QDBusObjectPath _menu;
    StatusNotifierImages _icon;
    StatusNotifierToolTip _toolTip;
};
