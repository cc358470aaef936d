/*
 * Listens for theme events and passes on only those that change the theme key. The callback
 * captures this object, so the listener is registered in the constructor and removed in the
 * destructor.
 */
#include "ApplicationRoot.h"

#include "EventBus/NotifierManager.h"
#include "Settings/SettingsManager.h"

ApplicationRoot::ApplicationRoot(QObject *parent)
    : QObject(parent)
    , _themeKey(SettingsManager::defaultManager().getThemeKey())
    , _onThemeChanged(makeNotifierCallback([this] { onThemeChanged(); })) {
    NotifierManager::defaultManager().addListener(NotifierEvent::themeChanged, _onThemeChanged);
}

ApplicationRoot::~ApplicationRoot() {
    NotifierManager::defaultManager().removeListener(NotifierEvent::themeChanged, _onThemeChanged);
}

int ApplicationRoot::takeTabToOpen() {
    return std::exchange(_tabToOpen, 0);
}

void ApplicationRoot::onThemeChanged() {
    // Must be noted before the signal below, whose handlers may rebuild the window and call
    // takeTabToOpen() at once.
    _tabToOpen = NotifierManager::defaultManager().currentTabIndex();
    const QString key = SettingsManager::defaultManager().getThemeKey();
    if (key == _themeKey)
        return; // the window's colours follow the theme singleton; the views keep their state
    _themeKey = key;
    emit themeKeyChanged();
}
