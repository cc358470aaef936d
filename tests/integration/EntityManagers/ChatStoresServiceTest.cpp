/*
 * Signs in demo users one after another, posts and fetches through the default managers, and
 * checks what the chat, message and user stores then hold. The last sign-in decides who the own
 * user is, so the tests first sign in others to learn their ids and to act in their name. Lookups
 * such as directChatWith and newestPlainMessage work on what has been fetched, so a chat fetch
 * comes before the first and a message fetch before the second. Changes are compared with counts
 * or messages taken beforehand, since the seeded data already holds unread messages and
 * conversations.
 */
#include "ChatStoresServiceFixture.h"

#include "EventBus/NotifierManager.h"

#include <QStringList>

namespace {

// The two references name the default managers that directChatWith in the base fixture also reads,
// so a chat fetched here is found by that lookup.
class ChatStoresEndToEnd : public ChatStoresServiceTest {
protected:
    ChatManager &chats = ChatManager::defaultManager();
    MessageManager &messages = MessageManager::defaultManager();

    // The newest message of the chat that is not a notice of a member added or removed.
    MessagePtr newestPlainMessage(qint64 chatId) {
        // The list runs from newest to oldest, so the first message without an action type is the
        // newest one. A chat with no such message gives null, which the tests assert on before
        // using the result.
        for (const MessagePtr &message : messages.getAllMessagesOrdered(chatId)) {
            if (!message->actionType()) {
                return message;
            }
        }
        return nullptr;
    }

    // Every message newer than the given one, replies and deletions included.
    void fetchNewerThan(qint64 chatId, const Message &message) {
        // The assertion guards the dereference below. A fatal assertion returns from this helper
        // only, so the calling test carries on with its next statement; it also requires the
        // helper to return void.
        ASSERT_TRUE(message.sentTimestamp());
        // Id and timestamp of the known message go together as the lower bound. The paging test
        // passes the same kind of pair two arguments later to ask for older messages instead.
        const Response response = awaitTask(
            messages.fetchMessages(chatId, message.id(), QString::number(*message.sentTimestamp())));
        ASSERT_TRUE(response.success()) << response.errorCode();
    }

    // A reaction is a reply whose text is the emoji, so the same emoji from two people counts as
    // 2.
    int thumbsUpOn(qint64 messageId) {
        int count = 0;
        for (const MessagePtr &reply : messages.getReactions(messageId).values()) {
            count += reply->text() == QStringLiteral("👍") ? 1 : 0;
        }
        return count;
    }
};

// Compares each message with the one before it. A result of zero fails as well, so the order must
// be strict; a list of no or one message passes.
bool isNewestFirst(const QList<MessagePtr> &ordered) {
    for (qsizetype i = 1; i < ordered.size(); ++i) {
        if (MessageManager::compareMessages(*ordered[i - 1], *ordered[i]) >= 0) {
            return false;
        }
    }
    return true;
}

TEST_F(ChatStoresEndToEnd, FetchesTheChatsAndPagesOfMessages) {
    // This sign-in only yields the second user's id. The next one replaces him, so everything
    // below is fetched as the first demo user.
    const qint64 bruno = signIn(1);
    const qint64 alice = signIn(0);
    ASSERT_TRUE(alice && bruno);

    ASSERT_TRUE(awaitTask(chats.fetchChats()).success());

    ASSERT_GE(chats.getItemCount(), 10);
    EXPECT_TRUE(chats.lastFetched());
    int unread = 0;
    std::optional<qint64> previousSort;
    for (const ChatPtr &chat : chats.updateOrderedEntities()) {
        // Counts chats, not messages: a chat with five unread messages adds 1, the same unit as
        // unreadChatsCount().
        unread += chat->unreadNotificationsCount() > 0 ? 1 : 0;
        EXPECT_FALSE(chat->mainText().isEmpty()) << "chat " << chat->id();
        // Only neighbours that both have a sort timestamp are compared, and equal timestamps are
        // allowed.
        if (previousSort && chat->sortTimestamp()) {
            EXPECT_GE(*previousSort, *chat->sortTimestamp());
        }
        previousSort = chat->sortTimestamp();
    }
    // Without an unread chat in the seed, the comparison below would hold as 0 == 0 and show
    // nothing.
    EXPECT_GT(unread, 0);
    EXPECT_EQ(chats.unreadChatsCount(), unread);

    const ChatPtr chat = directChatWith(bruno);
    ASSERT_TRUE(chat);
    ASSERT_TRUE(awaitTask(messages.fetchMessages(chat->id())).success());
    const QList<MessagePtr> firstPage = messages.getAllMessagesOrdered(chat->id());
    EXPECT_EQ(firstPage.size(), 20);
    EXPECT_TRUE(isNewestFirst(firstPage));
    EXPECT_TRUE(std::any_of(firstPage.begin(), firstPage.end(), [](const MessagePtr &message) {
        return message->mainFileAttachment() &&
               message->mainFileAttachment()->filename() == QStringLiteral("meeting-notes.txt");
    }));

    const MessagePtr oldest = firstPage.back();
    ASSERT_TRUE(oldest->sentTimestamp());
    // The empty second and third arguments leave the newer side open; the oldest message held, by
    // id and timestamp, bounds the older page.
    ASSERT_TRUE(awaitTask(messages.fetchMessages(chat->id(), {}, {}, oldest->id(),
                                                 QString::number(*oldest->sentTimestamp())))
                    .success());
    const QList<MessagePtr> bothPages = messages.getAllMessagesOrdered(chat->id());
    EXPECT_GT(bothPages.size(), firstPage.size());
    EXPECT_TRUE(isNewestFirst(bothPages));
    // The older page may only extend the tail: the first 20 entries stay the same and in the same
    // order.
    EXPECT_EQ(bothPages.mid(0, firstPage.size()), firstPage);
}

TEST_F(ChatStoresEndToEnd, PostsWithAQuoteAndAFileAndFetchesItAsNewer) {
    const qint64 bruno = signIn(1);
    ASSERT_TRUE(signIn(0));
    ASSERT_TRUE(awaitTask(chats.fetchChats()).success());
    const ChatPtr chat = directChatWith(bruno);
    ASSERT_TRUE(chat);
    ASSERT_TRUE(awaitTask(messages.fetchMessages(chat->id())).success());
    // Picked before posting because it serves twice: as the message quoted and as the bound from
    // which newer messages are fetched.
    const MessagePtr quoted = newestPlainMessage(chat->id());
    ASSERT_TRUE(quoted);

    const QByteArray fileData("first line\nsecond line \xe2\x9c\x93\n");
    // File names and file contents are parallel lists, one name for one byte array. The last
    // argument is the id of the quoted message.
    const Response posted = awaitTask(messages.postMessage(chat->id(), QStringLiteral("Agenda attached"),
                                                           QStringList{QStringLiteral("agenda.txt")},
                                                           QList<QByteArray>{fileData}, quoted->id()));
    ASSERT_TRUE(posted.success()) << posted.errorCode();
    fetchNewerThan(chat->id(), *quoted);

    // With the newest message in front, the post just made must come first.
    const MessagePtr mine = messages.getAllMessagesOrdered(chat->id()).front();
    EXPECT_EQ(mine->text(), QStringLiteral("Agenda attached"));
    ASSERT_TRUE(mine->quotedMessage());
    EXPECT_EQ(mine->quotedMessage()->id(), quoted->id());
    ASSERT_EQ(mine->attachments().size(), 1);
    EXPECT_EQ(mine->attachments().front().filename(), QStringLiteral("agenda.txt"));
    EXPECT_TRUE(mine->attachments().front().fileHash());
    // The chat shows the message just sent as its latest content.
    ASSERT_TRUE(chat->lastMessage());
    // The chat pointer dates from before the post and the chats are not fetched again, so the
    // stored chat itself must have been updated.
    EXPECT_EQ(chat->lastMessage()->id(), mine->id());
}

TEST_F(ChatStoresEndToEnd, ReactionsOfBothPeopleAreCounted) {
    // The order is the reverse of the other tests: the second demo user ends up signed in and
    // reacts first.
    const qint64 alice = signIn(0);
    const qint64 bruno = signIn(1);
    ASSERT_TRUE(alice && bruno);
    ASSERT_TRUE(awaitTask(chats.fetchChats()).success());
    const ChatPtr chat = directChatWith(alice);
    ASSERT_TRUE(chat);
    ASSERT_TRUE(awaitTask(messages.fetchMessages(chat->id())).success());
    const MessagePtr target = newestPlainMessage(chat->id());
    ASSERT_TRUE(target);
    // The seed may already hold reactions on this message, so the check below is on the
    // difference.
    const int before = thumbsUpOn(target->id());

    // The quote argument stays empty and the last one names the message replied to; that is what
    // makes the post a reaction.
    ASSERT_TRUE(
        awaitTask(messages.postMessage(chat->id(), QStringLiteral("👍"), {}, {}, {}, target->id())).success());
    // Changes the account between the two posts, so the same emoji comes from two different
    // senders. The increment below is fetched as the first user.
    ASSERT_EQ(signIn(0), alice);
    ASSERT_TRUE(
        awaitTask(messages.postMessage(chat->id(), QStringLiteral("👍"), {}, {}, {}, target->id())).success());
    fetchNewerThan(chat->id(), *target);

    EXPECT_EQ(thumbsUpOn(target->id()), before + 2);
    QList<qint64> senders;
    for (const MessagePtr &reply : messages.getReactions(target->id()).values()) {
        if (reply->text() == QStringLiteral("👍")) {
            senders.append(reply->senderID());
        }
    }
    EXPECT_TRUE(senders.contains(alice));
    EXPECT_TRUE(senders.contains(bruno));
    // Reactions stay out of the conversation itself.
    for (const MessagePtr &message : messages.getAllMessagesOrdered(chat->id())) {
        EXPECT_FALSE(message->isReply()) << message->id();
    }
}

TEST_F(ChatStoresEndToEnd, ANewMessageComesInWithTheNextIncrementAndIsMarkedRead) {
    const qint64 bruno = signIn(1);
    const qint64 alice = signIn(0);
    ASSERT_TRUE(awaitTask(chats.fetchChats()).success());
    ASSERT_TRUE(directChatWith(bruno));
    // Keeps the id instead of the pointer, because two more sign-ins follow before the chat is
    // looked up again.
    const qint64 chatId = directChatWith(bruno)->id();
    const qint64 unreadBefore = chats.getById(chatId)->unreadNotificationsCount();
    const int unreadChatsBefore = chats.unreadChatsCount();

    ASSERT_EQ(signIn(1), bruno);
    ASSERT_TRUE(awaitTask(messages.postMessage(chatId, QStringLiteral("Are you coming?"))).success());
    ASSERT_EQ(signIn(0), alice);
    auto newItems = std::make_shared<NotificationItems>();
    // With true the call asks for the increment, and newItems collects what it brought: one entry
    // for the single chat that changed.
    ASSERT_TRUE(awaitTask(chats.fetchChats(true, newItems)).success());

    ASSERT_EQ(newItems->size(), 1);
    EXPECT_EQ(newItems->front()->id(), chatId);
    const ChatPtr chat = chats.getById(chatId);
    EXPECT_EQ(chat->unreadNotificationsCount(), unreadBefore + 1);
    ASSERT_TRUE(chat->lastMessage());
    EXPECT_EQ(chat->lastMessage()->text(), QStringLiteral("Are you coming?"));

    ASSERT_TRUE(awaitTask(chats.marksAsRead(chatId)).success());
    EXPECT_EQ(chat->unreadNotificationsCount(), 0);
    // Say four chats were unread at the start. If this chat was one of them, the post leaves 4 and
    // reading it gives 3; if it was not, the post makes 5 and reading it returns to 4.
    EXPECT_EQ(chats.unreadChatsCount(), unreadBefore > 0 ? unreadChatsBefore - 1 : unreadChatsBefore);

    // The service keeps it read: a full fetch brings the chat back without unread messages.
    ASSERT_TRUE(awaitTask(chats.fetchChats()).success());
    EXPECT_EQ(chats.getById(chatId)->unreadNotificationsCount(), 0);
}

TEST_F(ChatStoresEndToEnd, AGroupIsCreatedChangedMutedAndLeft) {
    const qint64 bruno = signIn(1);
    const qint64 clara = signIn(2);
    const qint64 daniel = signIn(3);
    ASSERT_TRUE(signIn(0));
    // Signing in stored each of them in the directory.
    const UserManager &directory = UserManager::defaultManager();
    const QList<UserPtr> invited{directory.getById(bruno), directory.getById(clara)};
    ASSERT_TRUE(invited[0] && invited[1]);

    const ChatPtr group = awaitTask(chats.createGroupChat(QStringLiteral("Launch"), invited, {}, {}));
    ASSERT_TRUE(group);
    EXPECT_EQ(chats.getById(group->id()), group);
    EXPECT_EQ(group->name(), QStringLiteral("Launch"));
    // Compared as sets because the order of the members does not matter. The creator is a member
    // without being in the invited list, so two invitations give three members.
    EXPECT_EQ(QSet<qint64>(group->memberIds().begin(), group->memberIds().end()),
              (QSet<qint64>{directory.ownUserId(), bruno, clara}));

    // Daniel in, Clara out.
    const QList<UserPtr> wanted{directory.ownUser(), directory.getById(bruno), directory.getById(daniel)};
    // The call takes the whole membership wanted, not a difference, so the own user has to be
    // listed to stay in.
    ASSERT_TRUE(awaitTask(chats.updateUsers(group->id(), wanted)).success());
    const ChatPtr changed = chats.getById(group->id());
    EXPECT_EQ(QSet<qint64>(changed->memberIds().begin(), changed->memberIds().end()),
              (QSet<qint64>{directory.ownUserId(), bruno, daniel}));

    const ChatPtr renamed = awaitTask(chats.updateGroupChat(changed, {}, QStringLiteral("Launch 2"), {}));
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name(), QStringLiteral("Launch 2"));

    // The argument means muted, the opposite sense of notificationsEnabled().
    ASSERT_TRUE(awaitTask(chats.toggleMuteStatus(group->id(), true)).success());
    EXPECT_FALSE(chats.getById(group->id())->notificationsEnabled());
    ASSERT_TRUE(awaitTask(chats.toggleMuteStatus(group->id(), false)).success());
    EXPECT_TRUE(chats.getById(group->id())->notificationsEnabled());

    ASSERT_TRUE(awaitTask(chats.leaveGroup(group->id())).success());
    EXPECT_EQ(chats.getById(group->id()), nullptr);
}

TEST_F(ChatStoresEndToEnd, FindsUsersByPartOfTheirName) {
    const qint64 bruno = signIn(1);
    ASSERT_TRUE(signIn(0));
    // The name must be read before the directory is cleared, as it is both the search text and the
    // expected result.
    const QString name = UserManager::defaultManager().getById(bruno)->displayName();
    UserManager::defaultManager().clearAll();

    const QList<UserPtr> found = awaitTask(UserManager::defaultManager().findUsers(name.left(4)));

    // Other people may match the same four characters, so the user has only to be among the
    // results.
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const UserPtr &user) {
        return user->id() == bruno && user->displayName() == name;
    }));
    // Search results are handed to the caller without entering the directory, which is still empty
    // of this user after the clear above.
    EXPECT_EQ(UserManager::defaultManager().getById(bruno), nullptr);
}

} // namespace
