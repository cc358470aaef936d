/*
 * Holds the listeners as shared registrations and calls them from a copy of the list, so that
 * adding or removing during a delivery does not disturb the loop.
 */
#include "EventBus/Notifier.h"

#include "Logging/LogCategories.h"

#include <algorithm>
#include <exception>

void Notifier::addListener(NotifierCallback callback) {
    if (!callback) {
        return;
    }
    _registrations.push_back(std::make_shared<Registration>(Registration{std::move(callback)}));
}

void Notifier::removeListener(const NotifierCallback &callback) {
    auto found = std::find_if(_registrations.begin(), _registrations.end(),
                              [&](const auto &registration) { return registration->callback == callback; });
    if (found == _registrations.end()) {
        return;
    }
    (*found)->active = false;
    // Switched off before it is erased, because a delivery in progress still holds this
    // registration in its snapshot and checks the flag before calling.
    _registrations.erase(found);
}

void Notifier::notifyListeners() {
    // The snapshot fixes who is called; a listener may add or remove registrations while it runs.
    const auto snapshot = _registrations;
    // The snapshot also keeps each callback alive while it runs, even if the listener removes
    // itself.
    for (const auto &registration : snapshot) {
        if (!registration->active) {
            continue;
        }
        try {
            (*registration->callback)();
        } catch (const std::exception &error) {
            qCWarning(lcNotify).noquote() << "listener failed:" << error.what();
        } catch (...) {
            qCWarning(lcNotify) << "listener failed with an unknown error";
        }
    }
}
