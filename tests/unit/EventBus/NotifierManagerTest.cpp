/*
 * Checks the event hub: who is called for an event, in which order, and what happens when the list
 * of listeners changes or a listener throws during delivery. Listeners are shared callbacks, and
 * their pointer is their identity for removal. The tests mostly use a hub of their own, so
 * registrations do not mix. A separate slot holds the one handler that switches tabs, and it
 * follows the current main window.
 */
#include "EventBus/NotifierManager.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {
// Records who was called, in order.
struct CallLog {
    std::vector<std::string> calls;
    // The callback keeps a pointer to this log, so the log must neither move nor end before the
    // last delivery. The name is copied into it.
    NotifierCallback make(std::string name) {
        return makeNotifierCallback([this, name] { calls.push_back(name); });
    }
};

constexpr auto event = NotifierEvent::chatsUpdated;
} // namespace

TEST(NotifierManager, EventsHaveTheirOwnListenersAndDeliverInRegistrationOrder) {
    NotifierManager hub;
    CallLog log;
    // The callback is a temporary, so the hub itself must keep it alive until delivery.
    hub.addListener(event, log.make("a"));
    hub.addListener(event, log.make("b"));
    hub.addListener(NotifierEvent::eventsUpdated, log.make("other"));

    hub.notifyListeners(NotifierEvent::loginUpdated); // nobody listens
    EXPECT_TRUE(log.calls.empty());
    hub.notifyListeners(event);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a", "b"}));
}

TEST(NotifierManager, ListenerAddedDuringDeliveryWaitsForTheNextOne) {
    NotifierManager hub;
    CallLog log;
    // Made once outside the listener, so that each registration below adds the same callback.
    const auto late = log.make("late");
    hub.addListener(event, makeNotifierCallback([&] {
                        log.calls.push_back("adder");
                        // Changes the list while it is being delivered. A delivery covers only the
                        // registrations that existed when it began, so the first one logs just
                        // "adder".
                        hub.addListener(event, late);
                    }));

    hub.notifyListeners(event);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"adder"}));
    log.calls.clear();
    hub.notifyListeners(event);
    // The adder registered `late` once more during this delivery; only the first registration runs.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"adder", "late"}));
}

TEST(NotifierManager, ListenerRemovedBeforeItsTurnIsSkippedAndSelfRemovalKeepsTheOthers) {
    NotifierManager hub;
    CallLog log;
    const auto victim = log.make("victim");
    // Declared empty first and captured by reference, so that the listener can name itself; by the
    // time it runs, the pointer is filled.
    NotifierCallback self;
    self = makeNotifierCallback([&] {
        log.calls.push_back("self");
        hub.removeListener(event, self);
        // The victim stands right behind self in the list, so this removal comes before its turn
        // in the same delivery. "last" must not be skipped because two entries before it are gone.
        hub.removeListener(event, victim);
    });
    hub.addListener(event, log.make("first"));
    hub.addListener(event, self);
    hub.addListener(event, victim);
    hub.addListener(event, log.make("last"));

    hub.notifyListeners(event);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "self", "last"}));
    log.calls.clear();
    hub.notifyListeners(event);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"first", "last"}));
}

TEST(NotifierManager, ThrowingListenerIsLoggedAndTheRestAreStillCalled) {
    NotifierManager hub;
    CallLog log;
    hub.addListener(event, makeNotifierCallback([] { throw std::runtime_error("broken screen"); }));
    // An int is not a std::exception, so this listener needs a handler in the hub that catches any
    // type.
    hub.addListener(event, makeNotifierCallback([] { throw 42; }));
    hub.addListener(event, log.make("after"));

    EXPECT_NO_THROW(hub.notifyListeners(event));
    EXPECT_EQ(log.calls, (std::vector<std::string>{"after"}));
}

TEST(NotifierManager, SameCallbackTwiceIsCalledTwiceAndNeedsTwoRemovals) {
    NotifierManager hub;
    int calls = 0;
    const auto twice = makeNotifierCallback([&] { ++calls; });
    // A lambda that does the same is still another listener.
    const auto lookalike = makeNotifierCallback([&] { ++calls; });
    hub.addListener(event, twice);
    hub.addListener(event, twice);

    hub.notifyListeners(event);
    EXPECT_EQ(calls, 2);
    // Removing the lookalike changes nothing, as it was never registered. Removing twice takes
    // away one of its two registrations, so the next delivery raises calls from 2 to 3.
    hub.removeListener(event, lookalike);
    hub.removeListener(event, twice);
    hub.notifyListeners(event);
    EXPECT_EQ(calls, 3);
    hub.removeListener(event, twice);
    hub.removeListener(event, twice); // not registered any more: nothing happens
    hub.notifyListeners(event);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(hub.listenerCount(event), 0u);
}

TEST(NotifierManager, ShowTabReachesTheCurrentMainWindowOnly) {
    NotifierManager hub;
    EXPECT_FALSE(hub.hasShowTabHandler());
    // Nothing is kept for later: neither window below sees this call.
    hub.showTab(2); // no main window yet: nothing happens

    std::vector<std::pair<int, std::optional<int>>> oldWindow, newWindow;
    using Handler = NotifierManager::ShowTabHandler::element_type;
    // Held in a named pointer because clearing needs the same handler again, not an equal one.
    const auto oldHandler = std::make_shared<Handler>(
        [&](int tab, std::optional<int> detail) { oldWindow.emplace_back(tab, detail); });
    const auto newHandler = std::make_shared<Handler>(
        [&](int tab, std::optional<int> detail) { newWindow.emplace_back(tab, detail); });

    hub.setShowTabHandler(oldHandler);
    hub.showTab(0, 17);
    // A rebuild creates the new window before the old one goes away.
    hub.setShowTabHandler(newHandler);
    // Clearing works only for the handler that is current. Otherwise the old window, on its way
    // out, would remove the handler of the new one and the next showTab would go nowhere.
    hub.clearShowTabHandler(oldHandler);
    hub.showTab(2);

    EXPECT_EQ(oldWindow, (std::vector<std::pair<int, std::optional<int>>>{{0, 17}}));
    // The call without a detail arrives as nullopt, which keeps it distinct from a detail of 0.
    EXPECT_EQ(newWindow, (std::vector<std::pair<int, std::optional<int>>>{{2, std::nullopt}}));
    hub.clearShowTabHandler(newHandler);
    EXPECT_FALSE(hub.hasShowTabHandler());
}

TEST(NotifierManager, ShowTabHandlerErrorsDoNotReachTheCaller) {
    NotifierManager hub;
    hub.setShowTabHandler(std::make_shared<NotifierManager::ShowTabHandler::element_type>(
        [](int, std::optional<int>) { throw std::runtime_error("no such chat"); }));
    // The handler throws, and showTab must swallow it, since the caller has no part in what the
    // window does.
    EXPECT_NO_THROW(hub.showTab(0, 5));
}

TEST(NotifierManager, CurrentTabStartsAtChatsAndSurvivesInTheSingleInstance) {
    // Uses the process-wide instance, unlike the other tests here. The start value 0 holds only if
    // nothing in the same process has set the index before.
    auto &hub = NotifierManager::defaultManager();
    EXPECT_EQ(hub.currentTabIndex(), 0);
    hub.setCurrentTabIndex(3);
    EXPECT_EQ(NotifierManager::defaultManager().currentTabIndex(), 3);
}
