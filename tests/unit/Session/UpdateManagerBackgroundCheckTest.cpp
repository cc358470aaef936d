/*
 * Checks when a background check goes on from its poll to fetching notifications. Each row sets
 * the time of the last chat fetch and the poll's answer, runs the check once and looks for the
 * user's notification request among those received. The check signs in first with the credentials
 * from the settings, so the login and the poll are the first two requests in each row.
 */
#include "EntityManagers/ChatManager.h"
#include "LoginManagerFixture.h"
#include "Session/UpdateManager.h"

#include <algorithm>

namespace {

struct BackgroundCase {
    const char *name;
    // The time is kept as text, so it can be missing or unreadable, and the two cases lead to
    // different results.
    std::optional<QString> chatsLastFetched;
    std::string pollAnswer;
    bool fetches;
};

void PrintTo(const BackgroundCase &value, std::ostream *out) {
    *out << value.name;
}

class UpdateManagerBackgroundCheckTest : public LoginManagerFixture,
                                         public ::testing::WithParamInterface<BackgroundCase> {
protected:
    // Searches the whole list, so the test does not depend on the order or number of requests that
    // follow the poll.
    bool requested(const std::string &path) const {
        const auto paths = receivedPaths();
        return std::find(paths.begin(), paths.end(), path) != paths.end();
    }
};

TEST_P(UpdateManagerBackgroundCheckTest, FetchesOnlyWhenTheServiceChangedSinceTheLastFetch) {
    auto &settings = SettingsManager::defaultManager();
    settings.setValue(SettingsManager::usernameKey, QStringLiteral("alice"));
    settings.setValue(SettingsManager::passwordKey, QStringLiteral("secret"));
    ChatManager::defaultManager().setLastFetched(GetParam().chatsLastFetched);
    server->queueAnswer("/v3/login", R"({"status":{"code":0},"login":{"sid":"S1","user":{"id":7}}})");
    server->queueAnswer("/v3/listen/notifications", GetParam().pollAnswer);
    // Answers what has no queued answer of its own, so the requests of a fetch succeed.
    server->setAnswer(R"({"status":{"code":0},"requestTimestamp":200})");

    // True in each row, even for a refused poll, so the result does not tell whether anything was
    // fetched.
    EXPECT_TRUE(awaitTask(UpdateManager::defaultManager().onBackgroundUpdateCalled()));

    const auto received = server->received();
    // An ASSERT, because the next lines index the first two requests.
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0].body, "username=alice&password=secret&markupMode=none&");
    // The background poll asks without a change time, so the service answers at once.
    EXPECT_EQ(received[1].target, "/v3/listen/notifications?markupMode=none");
    // The 7 in the path is the user id from the login answer.
    EXPECT_EQ(requested("/v3/users/7/notifications"), GetParam().fetches);
}

// With a last fetch at 100, changes at 101 and 100 are fetched and 99 is not. Equality counts
// because a change can fall later within the same second. An unreadable last time lets even a
// change at 1 through, while a missing one prevents the fetch. A change time of 101.5 is not an
// integer and is treated as no change.
INSTANTIATE_TEST_SUITE_P(
    Branches, UpdateManagerBackgroundCheckTest,
    ::testing::Values(BackgroundCase{"changed_after_the_last_fetch", "100",
                                     R"({"status":{"code":0},"lastNotificationChangeTimestamp":101})", true},
                      BackgroundCase{"changed_in_the_second_of_the_last_fetch", "100",
                                     R"({"status":{"code":0},"lastNotificationChangeTimestamp":100})", true},
                      BackgroundCase{"unchanged_since_the_last_fetch", "100",
                                     R"({"status":{"code":0},"lastNotificationChangeTimestamp":99})", false},
                      BackgroundCase{"never_fetched", std::nullopt,
                                     R"({"status":{"code":0},"lastNotificationChangeTimestamp":101})", false},
                      BackgroundCase{"last_fetch_not_a_number", "null",
                                     R"({"status":{"code":0},"lastNotificationChangeTimestamp":1})", true},
                      BackgroundCase{"poll_refused", "100",
                                     R"({"status":{"code":1012},"lastNotificationChangeTimestamp":101})",
                                     false},
                      BackgroundCase{"change_time_not_an_integer", "100",
                                     R"({"status":{"code":0},"lastNotificationChangeTimestamp":101.5})",
                                     false}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
