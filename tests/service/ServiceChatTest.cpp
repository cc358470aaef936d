/*
 * Looks at chats from two sides: me and peer are both signed in to the same service, one of them
 * changes something, and the list or increment of the other has to show it. The increment tests
 * depend on a fixed order: fetch, keep the requestTimestamp of that answer, make the change, then
 * ask for what is newer. Small helpers pick ids, chats and members out of the JSON answers. Tests
 * about groups create their own, so they can rename, empty or delete them freely.
 */
#include "ServiceFixture.h"

#include <set>

namespace {

using ServiceChatTest = ServiceFixture;

// The value must be an object with an "id": reading a missing key through a const json is
// undefined behaviour.
int64_t idOf(const nlohmann::json &value) {
    return value["id"].get<int64_t>();
}

// Returns a pointer into the given list, or nullptr if the chat is not in it. The pointer is valid
// only as long as the list lives, so with a temporary list it must be used up or copied within the
// same statement.
const nlohmann::json *findChat(const nlohmann::json &list, int64_t id) {
    for (const auto &chat : list) {
        if (idOf(chat) == id) {
            return &chat;
        }
    }
    return nullptr;
}

// Keeps the order of the answer, so callers that compare the result also check the order of the
// members.
std::vector<int64_t> memberIds(const nlohmann::json &chat) {
    std::vector<int64_t> ids;
    for (const auto &member : chat["members"]) {
        ids.push_back(idOf(member["user"]));
    }
    return ids;
}

TEST_F(ServiceChatTest, PagesCoverEveryChatOnceNewestFirst) {
    const auto firstPage = chatsPage(me)["conversations"];
    EXPECT_LE(firstPage.size(), 20u);
    // The sizes are chosen to cut the 15 chats differently: 4 gives pages of 4, 4, 4 and 3, 7
    // gives 7, 7 and 1, and 20 holds them all. A chat lost or repeated where two pages meet would
    // change the counts below.
    for (const int pageSize : {4, 7, 20}) {
        const auto chats = allChats(me, pageSize);
        std::set<int64_t> ids;
        for (size_t i = 0; i < chats.size(); ++i) {
            ids.insert(idOf(chats[i]));
            if (i > 0) {
                // Pairs compare by timestamp first and by id when the timestamps are equal, so
                // (500, 9) comes before (500, 7), and both before (400, 12). The strict comparison
                // leaves no room for ties, which would make the page borders ambiguous.
                const auto previous =
                    std::make_pair(chats[i - 1]["chatSortTimestamp"].get<int64_t>(), idOf(chats[i - 1]));
                const auto current =
                    std::make_pair(chats[i]["chatSortTimestamp"].get<int64_t>(), idOf(chats[i]));
                EXPECT_GT(previous, current) << "page size " << pageSize << " at " << i;
            }
        }
        EXPECT_EQ(ids.size(), chats.size()) << "no chat twice with page size " << pageSize;
        EXPECT_EQ(chats.size(), 15u) << "page size " << pageSize;
    }
}

TEST_F(ServiceChatTest, TypeFilterSelectsGroupsOrDirectChats) {
    for (const auto &[types, wanted] : std::vector<std::pair<std::string, int>>{{"1", 1}, {"2", 2}}) {
        const auto chats = chatsPage(me, {{"typeIn", types}, {"limit", "50"}})["conversations"];
        // Without any chats the loop would pass and prove nothing about the filter.
        ASSERT_FALSE(chats.empty());
        for (const auto &chat : chats) {
            EXPECT_EQ(chat["type"], wanted);
        }
    }
}

TEST_F(ServiceChatTest, IncrementHoldsOnlyChatsChangedSinceTheLastFetch) {
    const auto first = chatsPage(me);
    // The starting point is the time the service itself reported, so the clock of the test plays
    // no part.
    const std::string since = std::to_string(first["requestTimestamp"].get<int64_t>());
    const auto chat = directChat(peer, me.userId);
    // The demo data may already hold unread messages, so the test compares with the earlier count.
    // A chat that is missing from the first page counts as 0.
    const int64_t unreadBefore =
        findChat(first["conversations"], idOf(chat))
            ? (*findChat(first["conversations"], idOf(chat)))["unreadNotificationsCount"].get<int64_t>()
            : 0;
    const auto message = postMessage(peer, idOf(chat), {{"text", "Are you there?"}});

    const auto increment =
        chatsPage(me, {{"includeNotificationChange", "1"}, {"newerThanTimestamp", since}})["conversations"];
    // Exactly one chat: the one with the new message. More would mean that unchanged chats slip
    // into the increment.
    ASSERT_EQ(increment.size(), 1u) << increment.dump();
    EXPECT_EQ(idOf(increment[0]), idOf(chat));
    EXPECT_EQ(increment[0]["unreadNotificationsCount"], unreadBefore + 1);
    EXPECT_EQ(idOf(increment[0]["lastMessage"]), idOf(message));
    EXPECT_EQ(increment[0]["lastMessageTimestamp"], message["sentTimestamp"]);
}

TEST_F(ServiceChatTest, MarkingReadClearsCountersAndShowsInIncrementsWithNotificationChanges) {
    const auto chat = directChat(peer, me.userId);
    postMessage(peer, idOf(chat), {{"text", "one"}});
    postMessage(peer, idOf(chat), {{"text", "two"}});
    const auto before = chatsPage(me);
    // At least 2 and not exactly 2, because unread messages from the demo data may come on top.
    ASSERT_GE((*findChat(before["conversations"], idOf(chat)))["unreadNotificationsCount"].get<int64_t>(), 2);
    // Taken after both messages and before the reading, so the reading is the only change that can
    // bring the chat into the increment.
    const std::string since = std::to_string(before["requestTimestamp"].get<int64_t>());

    ASSERT_EQ(client.post("/notifications", {{"conversationID", std::to_string(idOf(chat))}}, me.sid).code(),
              0);

    const auto withCounters =
        chatsPage(me, {{"includeNotificationChange", "1"}, {"newerThanTimestamp", since}})["conversations"];
    // The list has a name of its own because this pointer refers into it and is used in the lines
    // below.
    const auto *read = findChat(withCounters, idOf(chat));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ((*read)["unreadNotificationsCount"], 0);
    EXPECT_EQ((*read)["silentNotificationsCount"], 0);
    // The peer's view of the chat is untouched by my reading it.
    EXPECT_EQ((*findChat(chatsPage(peer)["conversations"], idOf(chat)))["unreadNotificationsCount"], 0);
}

TEST_F(ServiceChatTest, MutedChatsCountNewMessagesAsSilent) {
    const auto chat = directChat(peer, me.userId);
    // Reading the chat first sets its counters to zero, so the exact values further down do not
    // depend on the demo data.
    client.post("/notifications", {{"conversationID", std::to_string(idOf(chat))}}, me.sid);
    // With "silent" the chat is muted, status 2. The same call without it, further down, turns the
    // notifications on again, status 1.
    const auto muted = client.post("/conversations/" + std::to_string(idOf(chat)) + "/userNotifications",
                                   {{"userID", std::to_string(me.userId)}, {"silent", "1"}}, me.sid);
    ASSERT_EQ(muted.code(), 0);
    EXPECT_EQ(muted.json["conversation"]["notificationStatus"], 2);
    postMessage(peer, idOf(chat), {{"text", "quiet please"}});
    // Copies the chat out of the temporary list before the statement ends and the list is gone.
    auto mine = *findChat(chatsPage(me)["conversations"], idOf(chat));
    EXPECT_EQ(mine["unreadNotificationsCount"], 0);
    EXPECT_EQ(mine["silentNotificationsCount"], 1);

    const auto unmuted = client.post("/conversations/" + std::to_string(idOf(chat)) + "/userNotifications",
                                     {{"userID", std::to_string(me.userId)}}, me.sid);
    EXPECT_EQ(unmuted.json["conversation"]["notificationStatus"], 1);
    postMessage(peer, idOf(chat), {{"text", "loud again"}});
    mine = *findChat(chatsPage(me)["conversations"], idOf(chat));
    // One and not two: the message that came in while the chat was muted is not added to the
    // unread count afterwards.
    EXPECT_EQ(mine["unreadNotificationsCount"], 1);
}

TEST_F(ServiceChatTest, DirectChatsAreFoundAndNotDuplicated) {
    const int64_t stranger = userNamed("Noah"); // no direct chat with the first demo user yet
    ASSERT_NE(stranger, 0);
    // Asks the service anew each time it is called, so the same question can be put before and
    // after the chat is created.
    const auto check = [&] {
        return client.get("/conversations/check", {{"type", "2"}, {"userIDs[0]", std::to_string(stranger)}},
                          me.sid);
    };
    ASSERT_EQ(check().code(), 0);
    // No match is not an error: the code is 0 and the "conversation" key is simply left out.
    EXPECT_FALSE(check().has("conversation"));
    const auto created =
        client.post("/conversations", {{"type", "2"}, {"userIDs[0]", std::to_string(stranger)}}, me.sid);
    ASSERT_EQ(created.code(), 0) << created.body;
    EXPECT_EQ(created.json["conversation"]["type"], 2);
    EXPECT_EQ(created.json["conversation"]["members"].size(), 2u);
    EXPECT_EQ(idOf(check().json["conversation"]), idOf(created.json["conversation"]));
    // Creating the same direct chat again succeeds and returns the existing one, so a client may
    // repeat the request without harm.
    const auto again =
        client.post("/conversations", {{"type", "2"}, {"userIDs[0]", std::to_string(stranger)}}, me.sid);
    EXPECT_EQ(idOf(again.json["conversation"]), idOf(created.json["conversation"]));
    // A direct chat with oneself is refused, and so is one with a user id that does not exist.
    EXPECT_EQ(
        client.post("/conversations", {{"type", "2"}, {"userIDs[0]", std::to_string(me.userId)}}, me.sid)
            .code(),
        1100);
    EXPECT_EQ(client.post("/conversations", {{"type", "2"}, {"userIDs[0]", "999"}}, me.sid).code(), 1100);
}

TEST_F(ServiceChatTest, GroupsAreCreatedRenamedAndLoseTheirPicture) {
    // A 1x1 PNG, base64.
    const std::string pixel =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==";
    const auto created = client.post("/conversations",
                                     {{"type", "1"},
                                      {"userIDs[0]", std::to_string(peer.userId)},
                                      {"userIDs[1]", std::to_string(userNamed("Amara"))},
                                      {"userIDs[2]", std::to_string(me.userId)},
                                      {"name", "Book club"},
                                      {"imageFilename", "club.png"},
                                      {"imageData", pixel}},
                                     me.sid);
    ASSERT_EQ(created.code(), 0) << created.body;
    const auto group = created.json["conversation"];
    EXPECT_EQ(group["type"], 1);
    EXPECT_EQ(group["name"], "Book club");
    // Members keep the order in which they were sent. The creator is listed here as the third id
    // and appears once, in that place.
    EXPECT_EQ(memberIds(group), (std::vector<int64_t>{peer.userId, userNamed("Amara"), me.userId}));
    ASSERT_TRUE(group["imageURL"].is_string());
    // The picture's address is relative and has no leading slash, so one is put in front before
    // fetching it.
    EXPECT_EQ(client.fetch("/" + group["imageURL"].get<std::string>()).httpStatus, 200);
    const std::string path = "/conversations/" + std::to_string(idOf(group));

    // Sent by the peer, which shows that a member who did not create the group may rename it.
    const auto renamed = client.post(path, {{"name", "Reading club"}}, peer.sid);
    EXPECT_EQ(renamed.json["conversation"]["name"], "Reading club");
    EXPECT_TRUE(renamed.json["conversation"]["imageURL"].is_string()) << "a rename keeps the picture";
    // An empty "imageData" removes the picture, while leaving the parameter out, as in the rename
    // above, keeps it. In the same way the name survives because it is not sent.
    const auto cleared = client.post(path, {{"imageData", ""}}, me.sid);
    EXPECT_TRUE(cleared.json["conversation"]["imageURL"].is_null());
    EXPECT_EQ(cleared.json["conversation"]["name"], "Reading club");
    EXPECT_EQ(
        client.post(path, {{"imageFilename", "x.png"}, {"imageData", "bm90IGEgcGljdHVyZQ=="}}, me.sid).code(),
        1100);
}

TEST_F(ServiceChatTest, MembersAreAddedAndRemovedWithNoticesAndLeavingDropsTheChat) {
    const auto created =
        client.post("/conversations",
                    {{"type", "1"}, {"userIDs[0]", std::to_string(peer.userId)}, {"name", "Trio"}}, me.sid);
    const int64_t chatId = idOf(created.json["conversation"]);
    const std::string path = "/conversations/" + std::to_string(chatId);

    const int64_t leon = userNamed("Leon");
    const int64_t sofia = userNamed("Sof");
    const auto added =
        client.post(path + "/users",
                    {{"userIDs[0]", std::to_string(leon)}, {"userIDs[1]", std::to_string(sofia)}}, me.sid);
    ASSERT_EQ(added.code(), 0) << added.body;
    // The creator did not name himself in this group, so he was placed after the peer who was
    // listed. Added members follow at the end, in the order of the request.
    EXPECT_EQ(memberIds(added.json["conversation"]),
              (std::vector<int64_t>{peer.userId, me.userId, leon, sofia}));
    // The change is announced in the chat itself: the newest message is a notice whose "action"
    // says what happened.
    EXPECT_TRUE(added.json["conversation"]["lastMessage"]["action"].contains("add"));

    const auto removed = client.del(path + "/users", {{"userIDs[0]", std::to_string(leon)}}, me.sid);
    EXPECT_EQ(memberIds(removed.json["conversation"]), (std::vector<int64_t>{peer.userId, me.userId, sofia}));
    EXPECT_TRUE(removed.json["conversation"]["lastMessage"]["action"].contains("remove"));

    // The peer removes himself with his own session, and that is how a member leaves a group.
    const auto left = client.del(path + "/users", {{"userIDs[0]", std::to_string(peer.userId)}}, peer.sid);
    ASSERT_EQ(left.code(), 0);
    EXPECT_EQ(idOf(left.json["conversation"]), chatId) << "the leaver still gets the chat object";
    // A limit of 100 makes sure that the chat is really gone and has not just slipped to a later
    // page.
    EXPECT_EQ(findChat(chatsPage(peer, {{"limit", "100"}})["conversations"], chatId), nullptr);
    // The group still exists for the others, so the code is 1101 for no access and not the 1104 of
    // an unknown chat. Reading and writing are both closed to a former member.
    EXPECT_EQ(client.get(path + "/messages", {}, peer.sid).code(), 1101);
    EXPECT_EQ(client.post(path + "/messages", {{"text", "still here?"}}, peer.sid).code(), 1101);
}

TEST_F(ServiceChatTest, DeletedGroupsSignalEveryMember) {
    const auto created = client.post(
        "/conversations",
        {{"type", "1"}, {"userIDs[0]", std::to_string(peer.userId)}, {"name", "Short-lived"}}, me.sid);
    const int64_t chatId = idOf(created.json["conversation"]);
    const auto before =
        client.get("/users/" + std::to_string(peer.userId) + "/notifications",
                   {{"projectRelated", "1"}, {"includeTasks", "1"}, {"limit", "20"}}, peer.sid);
    // Taken after the group was created and before it is deleted, so the increment below covers
    // the deletion.
    const std::string since = std::to_string(before.json["requestTimestamp"].get<int64_t>());

    // Deleted by me but observed through the peer's session, since the signal has to reach members
    // who did nothing themselves.
    ASSERT_EQ(client.del("/conversations/" + std::to_string(chatId), {{"permanently", "1"}}, me.sid).code(),
              0);

    const auto increment = client.get("/users/" + std::to_string(peer.userId) + "/notifications",
                                      {{"projectRelated", "1"},
                                       {"includeTasks", "1"},
                                       {"changedLaterThanTimestamp", since},
                                       {"includeHidden", "1"}},
                                      peer.sid);
    bool signalled = false;
    for (const auto &n : increment.json["notifications"]) {
        // Other notifications may be in the same increment, so the loop looks for one that has
        // both the type 1004 and the id of this chat. The order does not matter.
        signalled = signalled || (n["type"] == 1004 && n["refObjectID"] == chatId);
    }
    EXPECT_TRUE(signalled) << increment.body;
    EXPECT_EQ(findChat(chatsPage(peer, {{"limit", "100"}})["conversations"], chatId), nullptr);
    // Direct chats cannot be deleted as groups.
    EXPECT_EQ(
        client.del("/conversations/" + std::to_string(idOf(directChat(me, peer.userId))), {}, me.sid).code(),
        1100);
}

} // namespace
