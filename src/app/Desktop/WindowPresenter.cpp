/*
 * Shows, focuses or hides a window; a null window is ignored, so callers may pass a guarded
 * pointer whose window is gone.
 */
#include "WindowPresenter.h"

#include <QWindow>

void WindowPresenter::bringToFront(QWindow *window, const QVariantMap &platformData) {
    if (!window)
        return;
    // Wayland compositors hand the focus only to a window that shows the launcher's token.
    const QString token = platformData.value(QStringLiteral("activation-token")).toString();
    // Set before requestActivate, since Qt's Wayland plugin reads the token from the environment
    // then.
    if (!token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->requestActivate();
}

void WindowPresenter::toggle(QWindow *window) {
    if (!window)
        return;
    // A minimized window still counts as visible to Qt, so it is tested separately and restored
    // instead of hidden.
    if (window->isVisible() && !(window->windowStates() & Qt::WindowMinimized))
        window->hide();
    else
        bringToFront(window);
}
