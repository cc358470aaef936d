#pragma once

#include <functional>
#include <memory>
#include <vector>

// A listener is a callback whose identity is its handle: a subscriber keeps the handle it registered
// and passes the same handle to remove it again. Two handles made from equal lambdas are different
// listeners.
using NotifierCallback = std::shared_ptr<const std::function<void()>>;

inline NotifierCallback makeNotifierCallback(std::function<void()> callback) {
    return std::make_shared<const std::function<void()>>(std::move(callback));
}

// One ordered list of listeners. The same callback may be registered more than once; it is then called
// once per registration and needs as many removals.
class Notifier {
public:
    void addListener(NotifierCallback callback);
    // Removes the first registration of exactly this callback; does nothing if it is not registered.
    void removeListener(const NotifierCallback &callback);
    // Calls the listeners registered when delivery starts, in order. A listener added meanwhile waits
    // for the next delivery; one removed before its turn is skipped. A listener that throws is logged
    // and the others are still called.
    void notifyListeners();

    std::size_t listenerCount() const { return _registrations.size(); }

private:
    struct Registration {
        NotifierCallback callback;
        bool active = true;
    };
    // Registrations are shared with deliveries in progress, which see a removal through `active`.
    std::vector<std::shared_ptr<Registration>> _registrations;
};
