/*
 * Checks FirstUnread::find against short conversations given as sender lists, newest first with
 * ids from 10 down. It must count only messages from others, and must ask for older ones when too
 * few are given.
 */
#include "FirstUnread.h"

#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

constexpr qint64 me = 1;

// Newest first: sender per message, ids counting down from 10.
QList<MessagePtr> conversation(std::initializer_list<qint64> senders) {
    QList<MessagePtr> messages;
    qint64 id = 10;
    for (qint64 sender : senders) {
        messages.append(std::make_shared<Message>(
            QJsonObject{{"id", id}, {"text", "x"}, {"sentTimestamp", 1000 + id}, {"senderID", sender}}));
        --id;
    }
    return messages;
}

struct Case {
    const char *what;
    std::initializer_list<qint64> senders;
    qint64 unread;
    std::optional<qint64> expected;
    bool needsOlder;
};

TEST(FirstUnreadTest, theStartIsTheOldestOfTheNewestUnreadMessagesFromOthers) {
    // Case three gives ids 10 to 6 to senders 1, 2, 1, 2, 2; skipping the own 10 and 8, the second
    // unread is 7.
    const Case cases[] = {
        {"nothing unread", {2, 2, 2}, 0, std::nullopt, false},
        {"the newest alone", {2, 2, 2}, 1, 10, false},
        {"own replies are not counted", {1, 2, 1, 2, 2}, 2, 7, false},
        {"exactly all messages", {2, 3, 2}, 3, 8, false},
        {"more unread than given", {2, 1, 3}, 3, std::nullopt, true},
    };
    for (const Case &c : cases) {
        const FirstUnread::Found found = FirstUnread::find(conversation(c.senders), me, c.unread);
        EXPECT_EQ(found.messageId, c.expected) << c.what;
        EXPECT_EQ(found.needsOlder, c.needsOlder) << c.what;
    }
}

TEST(FirstUnreadTest, whenOlderAreNeededTheOldestFromOthersIsKnown) {
    // Ids 10 and 9 are from others and 8 is own, so two of five unread are present.
    const FirstUnread::Found found = FirstUnread::find(conversation({2, 3, 1}), me, 5);
    EXPECT_TRUE(found.needsOlder);
    EXPECT_EQ(found.oldestFromOthers, 9);
}

} // namespace
