/*
 * Checks that a set of ids survives being written as a JSON array and read back, and that unusable
 * input gives fewer ids or none instead of an error.
 */
#include "Notifications/ShownReminders.h"

#include <gtest/gtest.h>

namespace {

TEST(ShownReminders, AListOfIdsComesBackAsItWasKept) {
    // 9007199254740991 is 2^53 - 1; up to there a double holds each whole number exactly.
    const QSet<qint64> ids{7, 3, 9007199254740991};
    EXPECT_EQ(ShownReminders::decode(ShownReminders::encode(ids)), ids);
    EXPECT_EQ(ShownReminders::encode({3, 7}), QByteArray("[3,7]"));
}

TEST(ShownReminders, AnythingElseGivesWhatCouldBeReadOfIt) {
    const struct {
        const char *stored;
        QSet<qint64> ids;
    } cases[] = {
        {"", {}},
        {"not json", {}},
        {R"({"a":1})", {}},
        {R"([1,"2",null,-4,0,5])", {1, 5}},
    };
    // In the last case the text, null, -4 and 0 are dropped one by one, which leaves 1 and 5.
    for (const auto &each : cases)
        EXPECT_EQ(ShownReminders::decode(each.stored), each.ids) << each.stored;
}

} // namespace
