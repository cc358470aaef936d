#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>

class QImage;

// The value types of the StatusNotifierItem protocol on the bus.

// One size of an icon: "(iiay)", width, height and ARGB32 pixels in network byte order.
struct StatusNotifierImage {
    int width = 0;
    int height = 0;
    QByteArray pixels;

    static StatusNotifierImage fromImage(const QImage &image);
};
using StatusNotifierImages = QList<StatusNotifierImage>;

// "(sa(iiay)ss)": icon name, icon pixels, title and body text.
struct StatusNotifierToolTip {
    QString iconName;
    StatusNotifierImages images;
    QString title;
    QString text;
};

Q_DECLARE_METATYPE(StatusNotifierImage)
Q_DECLARE_METATYPE(StatusNotifierToolTip)

QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierImage &image);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierImage &image);
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierToolTip &toolTip);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierToolTip &toolTip);

// Makes the types known to Qt D-Bus; call before an item is put on the bus. Repeated calls are fine.
void registerStatusNotifierTypes();
