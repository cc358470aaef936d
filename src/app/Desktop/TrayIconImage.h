#pragma once

#include "Platform/StatusNotifierTypes.h"

#include <QImage>

// The tray icon: the application icon with the unread count in a badge at its top right corner.
namespace TrayIconImage {
// One size; no badge for a count of 0, "99+" above 99.
QImage draw(const QImage &icon, int size, int unreadCount);
// The sizes panels commonly draw tray icons at, for the panel to choose from.
StatusNotifierImages sizes(const QImage &icon, int unreadCount);
// What the badge says for a count: nothing for 0.
QString badgeText(int unreadCount);
} // namespace TrayIconImage
