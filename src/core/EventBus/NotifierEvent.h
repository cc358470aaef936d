#pragma once

#include <cstddef>

// Things that changed somewhere in the application. Events carry no data: a subscriber reads the new
// state from the store or service that published the event.
enum class NotifierEvent {
    chatsUpdated,
    eventsUpdated,
    notificationsUpdated,
    notificationsCleared,
    loginUpdated,
    chatMessagesUpdated,
    badgesShouldUpdate,
    newAppVersionAvailable,
    themeChanged,
    loadingStarted,
    loadingFinished,
    appBecameActive,
    // Declared for the window going to the background; nothing publishes it yet.
    appBecameInactive,
};

inline constexpr std::size_t notifierEventCount =
    static_cast<std::size_t>(NotifierEvent::appBecameInactive) + 1;
