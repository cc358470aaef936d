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

// Each round sets one new picture on two groups and deletes one of them while its call makes the
// picture: that call passes its first check, makes the picture, and fails when it comes to store
// it. The second call starts a quarter of the time it takes to set a picture later, so that the
// failing one writes the picture first, and the deletion comes a quarter later still, while the
// failing call makes its picture. A long write then holds the database, so that both calls have
// made their picture before either gets to store its group. The other group's picture must be
// served all the same.
TEST_F(ServicePictureRaceTest, AFailingCallLeavesASharedPictureInPlace) {
    const std::string chatId = std::to_string(directChat(me, peer.userId)["id"].get<int64_t>());
    constexpr int kSide = 3500;
    const auto setPicture = [sid = me.sid](ServiceClient &caller, int64_t groupId,
                                           const std::string &picture) {
        return caller.post("/conversations/" + std::to_string(groupId),
                           {{"imageFilename", "p.png"}, {"imageData", picture}}, sid);
    };
    const int64_t scratch = newGroup(client, me, peer.userId, "scratch");
    const std::string sample = plainPng(kSide, 0xabcdefu).toBase64().toStdString();
    const auto sampleStart = std::chrono::steady_clock::now();
    ASSERT_EQ(setPicture(client, scratch, sample).code(), 0);
    const auto quarter = (std::chrono::steady_clock::now() - sampleStart) / 4;

    // A round in which the deletion came too late for the failing call (it succeeded) proves
    // nothing; more rounds are run until four have raced.
    int missing = 0;
    int raced = 0;
    for (int round = 0; round < 8 && raced < 4; ++round) {
        const int64_t kept = newGroup(client, me, peer.userId, "kept " + std::to_string(round));
        const int64_t doomed = newGroup(client, me, peer.userId, "doomed " + std::to_string(round));
        const std::string picture =
            plainPng(kSide, 0x102030u * static_cast<unsigned>(round + 1)).toBase64().toStdString();
        ServiceClient failingCaller(service);
        ServiceClient succeedingCaller(service);
        ASSERT_EQ(failingCaller.get("/latestVersion").code(), 0);
        ASSERT_EQ(succeedingCaller.get("/latestVersion").code(), 0);
        auto failing =
            std::async(std::launch::async, [&] { return setPicture(failingCaller, doomed, picture); });
        std::this_thread::sleep_for(quarter);
        auto succeeding =
            std::async(std::launch::async, [&] { return setPicture(succeedingCaller, kept, picture); });
        std::this_thread::sleep_for(quarter);
        ASSERT_EQ(client.del("/conversations/" + std::to_string(doomed), {}, me.sid).code(), 0);
        const auto hold = client.hook("messages", {{"conversationID", chatId},
                                                   {"senderID", std::to_string(me.userId)},
                                                   {"count", "50000"},
                                                   {"text", std::string(1000, 'h')}});
        ASSERT_EQ(hold.code(), 0) << hold.body;
        const auto keptAnswer = succeeding.get();
        raced += failing.get().code() != 0 ? 1 : 0;
        ASSERT_EQ(keptAnswer.code(), 0) << keptAnswer.body.substr(0, 300);
        const std::string path = keptAnswer.json["conversation"]["imageURL"].get<std::string>();
        const int status = client.fetch("/" + path).httpStatus;
        missing += status == 200 ? 0 : 1;
        EXPECT_EQ(status, 200) << "round " << round << ": " << path;
    }
    std::cout << missing << " of " << raced << " shared pictures went missing\n";
    EXPECT_GE(raced, 2);
}

} // namespace
