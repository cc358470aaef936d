#pragma once

#include <QVariantMap>

class QWindow;

// Showing and hiding the main window for the user: from the tray entry, another start of the
// program or a clicked notification.
namespace WindowPresenter {
// Shows the window, restored when minimized, on top and focused as far as the desktop allows. The
// platform data of an activation request may carry the launcher's token that allows the focus.
void bringToFront(QWindow *window, const QVariantMap &platformData = {});
// A click on the tray entry: hides the window when it is on screen, brings it back when not.
void toggle(QWindow *window);
} // namespace WindowPresenter
