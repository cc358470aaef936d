// Pictures are stored once per content and shared: a call that fails after another has set the
// same picture must not take the file away from that one.
#include "ServiceFixture.h"
#include "TestImages.h"

#include <future>

namespace {

using ServicePictureRaceTest = ServiceFixture;

int64_t newGroup(ServiceClient &client, const ServiceClient::Session &owner, int64_t memberId,
                 const std::string &name) {
    const auto answer =
        client.post("/conversations",
                    {{"type", "1"}, {"name", name}, {"userIDs[0]", std::to_string(memberId)}}, owner.sid);
    EXPECT_EQ(answer.code(), 0) << answer.body;
    return answer.json["conversation"]["id"].get<int64_t>();
}

// Each round sets one new picture on two groups while one of them is deleted: that call fails
// after its picture was made. Meanwhile a long write holds the database, so that both calls have
// made their picture before either gets to store its group: the failing one first, since it
// started first. The picture of the other group must be served all the same.
TEST_F(ServicePictureRaceTest, AFailingCallLeavesASharedPictureInPlace) {
    ServiceProcess &svc = service;
    const std::string chatId = std::to_string(directChat(me, peer.userId)["id"].get<int64_t>());
    int missing = 0;
    for (int round = 0; round < 4; ++round) {
        const int64_t kept = newGroup(client, me, peer.userId, "kept " + std::to_string(round));
        const int64_t doomed = newGroup(client, me, peer.userId, "doomed " + std::to_string(round));
        // Large enough that making the picture takes a while; one colour per round.
        const std::string picture =
            plainPng(4000, 0x102030u * static_cast<unsigned>(round + 1)).toBase64().toStdString();
        const auto setPicture = [&svc, &picture, sid = me.sid](int64_t groupId) {
            return std::async(std::launch::async, [&svc, &picture, sid, groupId] {
                ServiceClient caller(svc);
                return caller.post("/conversations/" + std::to_string(groupId),
                                   {{"imageFilename", "p.png"}, {"imageData", picture}}, sid);
            });
        };
        auto failing = setPicture(doomed);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        auto succeeding = setPicture(kept);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_EQ(client.del("/conversations/" + std::to_string(doomed), {}, me.sid).code(), 0);
        const auto hold = client.hook("messages", {{"conversationID", chatId},
                                                   {"senderID", std::to_string(me.userId)},
                                                   {"count", "50000"},
                                                   {"text", std::string(1000, 'h')}});
        ASSERT_EQ(hold.code(), 0) << hold.body;
        const auto keptAnswer = succeeding.get();
        EXPECT_NE(failing.get().code(), 0);
        ASSERT_EQ(keptAnswer.code(), 0) << keptAnswer.body.substr(0, 300);
        const std::string path = keptAnswer.json["conversation"]["imageURL"].get<std::string>();
        const int status = client.fetch("/" + path).httpStatus;
        missing += status == 200 ? 0 : 1;
        EXPECT_EQ(status, 200) << "round " << round << ": " << path;
    }
    std::cout << missing << " of 4 shared pictures went missing\n";
}

} // namespace
