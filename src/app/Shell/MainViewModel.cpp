/*
 * Connects the main window to the application's managers. The getters ask the managers on each
 * call, and the events loginUpdated and badgesShouldUpdate both reach QML as stateChanged, on
 * which it reads the values again. Requests for a tab and news of an app version come in through
 * the notifier and leave as signals. The destructor takes back what the constructor registered,
 * because those callbacks capture this.
 */
#include "MainViewModel.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/EventManager.h"
#include "EntityManagers/NotificationManager.h"
#include "EntityManagers/UserManager.h"
#include "Notifications/AppStateManager.h"
#include "Notifications/PlatformNotificationManager.h"
#include "Session/UpdateManager.h"
#include "Session/VersionDialogTexts.h"
#include "Settings/SettingsManager.h"

#include <QGuiApplication>

MainViewModel::MainViewModel(QObject *parent)
    : QObject(parent)
    , _showTab(std::make_shared<const std::function<void(int, std::optional<int>)>>(
          [this](int tabIndex, std::optional<int> detailId) { changeTab(tabIndex, detailId); }))
    , _onUpdate(makeNotifierCallback([this] { emit stateChanged(); }))
    , _onNewVersion(makeNotifierCallback([this] {
        // Asked for when the event arrives, so the dialog describes the version known at that
        // moment, not at construction.
        const auto info = UpdateManager::defaultManager().latestAppInfo();
        emit versionDialogRequested(versionDialogTitle(info), versionDialogText(info));
    })) {
    // The cast gives null when the application object is a plain QCoreApplication; the model then
    // works without state changes.
    if (auto *application = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(application, &QGuiApplication::applicationStateChanged, this,
                &MainViewModel::onApplicationStateChanged);
    auto &notifier = NotifierManager::defaultManager();
    // Two std::function objects cannot be compared, so the handler is held by a shared_ptr; the
    // destructor passes the same pointer to say which handler it gives up.
    notifier.setShowTabHandler(_showTab);
    for (auto event : {NotifierEvent::loginUpdated, NotifierEvent::badgesShouldUpdate}) {
        notifier.removeListener(event, _onUpdate);
        notifier.addListener(event, _onUpdate);
    }
    notifier.removeListener(NotifierEvent::newAppVersionAvailable, _onNewVersion);
    notifier.addListener(NotifierEvent::newAppVersionAvailable, _onNewVersion);
}

MainViewModel::~MainViewModel() {
    auto &notifier = NotifierManager::defaultManager();
    notifier.removeListener(NotifierEvent::loginUpdated, _onUpdate);
    notifier.removeListener(NotifierEvent::badgesShouldUpdate, _onUpdate);
    notifier.removeListener(NotifierEvent::newAppVersionAvailable, _onNewVersion);
    notifier.clearShowTabHandler(_showTab);
}

bool MainViewModel::hasLoginCredentials() const {
    return SettingsManager::defaultManager().hasLoginCredentials();
}

int MainViewModel::unreadChats() const {
    return ChatManager::defaultManager().unreadChatsCount();
}

int MainViewModel::unreadEvents() const {
    return EventManager::defaultManager().unreadEventsCount();
}

int MainViewModel::unreadNotifications() const {
    return NotificationManager::defaultManager().unreadNotificationsCount();
}

bool MainViewModel::hasOwnUser() const {
    return static_cast<bool>(UserManager::defaultManager().ownUser());
}

QString MainViewModel::ownUserThumbnailUrl() const {
    const auto &user = UserManager::defaultManager().ownUser();
    // Two things can be absent, the user and the user's picture URL; both give an empty string.
    return user ? user->thumbnailUrl().value_or(QString()) : QString();
}

QString MainViewModel::ownUserThumbnailText() const {
    const auto &user = UserManager::defaultManager().ownUser();
    return user ? user->thumbnailText() : QString();
}

// The event bus keeps the selected tab, so that a rebuilt window can reopen it.
int MainViewModel::currentIndex() const {
    return NotifierManager::defaultManager().currentTabIndex();
}

void MainViewModel::setCurrentIndex(int index) {
    // Compared with the value on the event bus, so writing the tab already selected emits nothing
    // and a two-way binding in QML comes to rest.
    if (index == currentIndex())
        return;
    NotifierManager::defaultManager().setCurrentTabIndex(index);
    emit currentIndexChanged();
}

void MainViewModel::windowShown() {
    PlatformNotificationManager::defaultManager().handleLaunchDetails();
}

void MainViewModel::changeTab(int tabIndex, std::optional<int> detailId) {
    // A detail id counts only for tab 0: tab 0 with id 42 emits (0, 42), while tab 2 with id 42
    // emits (2, 0), as does any request without an id for its own tab.
    emit tabChangeRequested(tabIndex, tabIndex == 0 && detailId ? *detailId : 0);
}

void MainViewModel::onApplicationStateChanged(Qt::ApplicationState state) {
    // Passed on for each state, so leaving the foreground is recorded too. It comes before the
    // notification below, so that listeners of appBecameActive that ask for the state find the new
    // one.
    AppStateManager::defaultManager().setApplicationState(state);
    if (state != Qt::ApplicationActive)
        return;
    UpdateManager::defaultManager().resumeForegroundUpdates();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::appBecameActive);
    SettingsManager::defaultManager().handleBrightnessChange();
}
