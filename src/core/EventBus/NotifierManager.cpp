/*
 * Routes each event to its own Notifier, so listeners of one event are not called for another, and
 * passes tab requests to a single handler. Delivery order and failing listeners are left to
 * Notifier, while showTab catches what its handler throws.
 */
#include "EventBus/NotifierManager.h"

#include "Logging/LogCategories.h"

#include <exception>

NotifierManager &NotifierManager::defaultManager() {
    static NotifierManager _defaultManager;
    return _defaultManager;
}

Notifier &NotifierManager::notifier(NotifierEvent event) {
    // The event's number is the index, and at checks it against the size of the container.
    return _notifiers.at(static_cast<std::size_t>(event));
}

const Notifier &NotifierManager::notifier(NotifierEvent event) const {
    return _notifiers.at(static_cast<std::size_t>(event));
}

void NotifierManager::addListener(NotifierEvent event, NotifierCallback callback) {
    notifier(event).addListener(std::move(callback));
}

void NotifierManager::removeListener(NotifierEvent event, const NotifierCallback &callback) {
    notifier(event).removeListener(callback);
}

void NotifierManager::notifyListeners(NotifierEvent event) {
    notifier(event).notifyListeners();
}

std::size_t NotifierManager::listenerCount(NotifierEvent event) const {
    return notifier(event).listenerCount();
}

void NotifierManager::setShowTabHandler(ShowTabHandler handler) {
    // There is one handler at a time: a new one replaces the last.
    _showTabHandler = std::move(handler);
}

void NotifierManager::clearShowTabHandler(const ShowTabHandler &handler) {
    // Only the handler still in place is cleared, so a late call with an older one leaves its
    // successor alone.
    if (_showTabHandler == handler) {
        _showTabHandler.reset();
    }
}

void NotifierManager::showTab(int tabIndex, std::optional<int> detailId) {
    // Hold the handler: it may clear or replace itself while it runs.
    const auto handler = _showTabHandler;
    // Without a handler the request is dropped, not kept for a later one.
    if (!handler) {
        return;
    }
    try {
        (*handler)(tabIndex, detailId);
    } catch (const std::exception &error) {
        qCWarning(lcNotify).noquote() << "showTab failed:" << error.what();
    } catch (...) {
        qCWarning(lcNotify) << "showTab failed with an unknown error";
    }
}
