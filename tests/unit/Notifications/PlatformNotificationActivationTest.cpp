/*
 * Sends notification payloads into PlatformNotificationManager along two paths and compares the
 * tabs it asks the main window to show. One path is an activation while the app runs, which needs
 * init first; the other is a launch payload, which initLaunchDetails reads and handleLaunchDetails
 * acts on later. Both paths run through the same payload table, so they must agree on each
 * payload. ActivationTest takes the window's place with a show-tab handler that appends to a list.
 */
#include "PlatformNotificationFixture.h"

#include "EventBus/NotifierManager.h"

namespace {
struct TabRequest {
    int tab;
    std::optional<int> detailId;
    bool operator==(const TabRequest &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the requests when a
// comparison fails.
void PrintTo(const TabRequest &request, std::ostream *out) {
    *out << "tab " << request.tab;
    if (request.detailId) {
        *out << " with " << *request.detailId;
    }
}

// The main window's part: records the tabs it is asked to show.
class ActivationTest : public PlatformNotificationManagerTest {
protected:
    void SetUp() override {
        PlatformNotificationManagerTest::SetUp();
        // Set again for each test, because the handler writes into the list of this one fixture
        // object.
        NotifierManager::defaultManager().setShowTabHandler(
            std::make_shared<const std::function<void(int, std::optional<int>)>>(
                [this](int tab, std::optional<int> detailId) {
                    requests.push_back({tab, detailId});
                }));
    }

    std::vector<TabRequest> requests;
};

struct PayloadCase {
    const char *payload;
    std::vector<TabRequest> requests;
    const char *logged = nullptr; // part of the log line an error leaves
};

// Types c, n and e lead to tabs 0, 2 and 1. An unknown or absent type is dropped with no log line
// expected, a value of the wrong type with one. 3000000000 is a whole number but exceeds
// 2147483647, the largest value of a 32-bit int, so it is refused like 4.5.
const std::vector<PayloadCase> payloadCases{
    {R"({"type": "c", "id": 42})", {{0, 42}}},
    {R"({"type": "c"})", {{0, std::nullopt}}},
    {R"({"type": "n"})", {{2, std::nullopt}}},
    {R"({"type": "e"})", {{1, std::nullopt}}},
    {R"({"type": "x", "id": 42})", {}},
    {R"({"id": 42})", {}},
    {R"({"type": "c", "id": "42"})", {}, "\"id\""},
    {R"({"type": "c", "id": 4.5})", {}, "\"id\""},
    {R"({"type": "c", "id": 3000000000})", {}, "\"id\""},
    {R"({"type": 7})", {}, "\"type\""},
    {R"(["c", 42])", {}, "not a JSON object"},
    {"c42", {}, "not a JSON object"},
};
} // namespace

TEST_F(ActivationTest, ActivatingANotificationShowsItsTab) {
    ASSERT_TRUE(awaitTask(manager().init()));
    for (const PayloadCase &c : payloadCases) {
        SCOPED_TRACE(c.payload);
        requests.clear();
        CapturedLog log;
        service().activate(QString::fromUtf8(c.payload));
        EXPECT_EQ(requests, c.requests);
        if (c.logged) {
            EXPECT_TRUE(log.logged("tavuna.notify", QtWarningMsg, c.logged));
        }
    }
}

TEST_F(ActivationTest, ALaunchPayloadIsHandledOnceTheWindowAsks) {
    for (const PayloadCase &c : payloadCases) {
        SCOPED_TRACE(c.payload);
        requests.clear();
        service().launchedWith = QString::fromUtf8(c.payload);
        CapturedLog log;
        finish(manager().initLaunchDetails());
        EXPECT_TRUE(requests.empty()) << "handled before the window is shown";
        manager().handleLaunchDetails();
        // The second call must add nothing: the first one uses the payload up, so the tab can't be
        // switched twice.
        manager().handleLaunchDetails();
        EXPECT_EQ(requests, c.requests);
        EXPECT_FALSE(manager().hasLaunchPayload());
        if (c.logged) {
            EXPECT_TRUE(log.logged("tavuna.notify", QtWarningMsg, c.logged));
        }
    }
}

TEST_F(ActivationTest, LaunchDetailsThatFailAreLoggedAndIgnored) {
    service().launchDetailsFail = true;
    CapturedLog log;
    // finish rethrows what leaves the task, so the failure has to be caught and logged inside
    // initLaunchDetails.
    EXPECT_NO_THROW(finish(manager().initLaunchDetails()));
    manager().handleLaunchDetails();
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(log.contains("launch details failed"));
}

TEST_F(ActivationTest, NoLaunchFromANotificationChangesNoTab) {
    finish(manager().initLaunchDetails());
    manager().handleLaunchDetails();
    EXPECT_TRUE(requests.empty());
}
