/*
 * Turns a close of the window into a hide when the callback, asked anew at each close, says so.
 */
#include "CloseToTray.h"

#include "Logging/LogCategories.h"

#include <QEvent>
#include <QWindow>

CloseToTray::CloseToTray(QWindow *window, std::function<bool()> keepRunning, QObject *parent)
    : QObject(parent)
    , _window(window)
    , _keepRunning(std::move(keepRunning)) {
    if (window)
        window->installEventFilter(this);
}

bool CloseToTray::eventFilter(QObject *watched, QEvent *event) {
    if (watched != _window || event->type() != QEvent::Close || !_keepRunning())
        return false;
    qCDebug(lcDesktop).noquote() << "window closed: running on in the tray";
    // Refuses the close; returning true then keeps the event from the window's own handler.
    event->ignore();
    _window->hide();
    return true;
}
