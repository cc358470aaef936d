/*
 * Answers the foreground question from the last reported state, or Qt's own before any report, and
 * turns badge requests into a notifier event.
 */
#include "Notifications/AppStateManager.h"

#include "EventBus/NotifierManager.h"

#include <QGuiApplication>

AppStateManager &AppStateManager::defaultManager() {
    static AppStateManager _defaultManager;
    return _defaultManager;
}

bool AppStateManager::isCurrentWindowInBackground() const {
    // A null instance fails the cast too.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        return true;
    }
    return _reported.value_or(QGuiApplication::applicationState()) != Qt::ApplicationActive;
}

void AppStateManager::updateBadges() {
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::badgesShouldUpdate);
}
