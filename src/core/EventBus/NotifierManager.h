#pragma once

#include "EventBus/Notifier.h"
#include "EventBus/NotifierEvent.h"

#include <array>
#include <optional>

// The application-wide publish/subscribe hub. It also carries the command to switch the main window to
// a tab and remembers the selected tab across a rebuild of the application.
//
//     auto onChats = makeNotifierCallback([this] { rebuild(); });
//     NotifierManager::defaultManager().addListener(NotifierEvent::chatsUpdated, onChats);
//     ...
//     NotifierManager::defaultManager().removeListener(NotifierEvent::chatsUpdated, onChats);
class NotifierManager {
public:
    // Tab index and optional detail (the chat to open).
    using ShowTabHandler =
        std::shared_ptr<const std::function<void(int tabIndex, std::optional<int> detailId)>>;

    static NotifierManager &defaultManager();

    void addListener(NotifierEvent event, NotifierCallback callback);
    void removeListener(NotifierEvent event, const NotifierCallback &callback);
    void notifyListeners(NotifierEvent event);
    std::size_t listenerCount(NotifierEvent event) const;

    // The main window sets its handler when it is created; a newer window replaces it.
    void setShowTabHandler(ShowTabHandler handler);
    // Clears the handler only if it is still this one, so a window that goes away after its successor
    // was created does not disconnect the successor.
    void clearShowTabHandler(const ShowTabHandler &handler);
    bool hasShowTabHandler() const { return static_cast<bool>(_showTabHandler); }
    // Asks the main window to switch tabs; does nothing while no main window exists.
    void showTab(int tabIndex, std::optional<int> detailId = std::nullopt);

    int currentTabIndex() const { return _currentTabIndex; }
    void setCurrentTabIndex(int tabIndex) { _currentTabIndex = tabIndex; }

private:
    Notifier &notifier(NotifierEvent event);
    const Notifier &notifier(NotifierEvent event) const;

    std::array<Notifier, notifierEventCount> _notifiers;
    ShowTabHandler _showTabHandler;
    int _currentTabIndex = 0;
};
