// Pictures cost what their canvas costs to decode, whatever their file's size: the service refuses
// canvases over its pixel budget from their header, and runs the image work that it accepts on
// threads of its own, so a flood of uploads never holds up anyone else's calls.
#include "ProcessStats.h"
#include "ServiceFixture.h"
#include "TestImages.h"

#include <future>

namespace {

using ProcessStats::mebibytes;

class ServiceImageBudgetTest : public ServiceFixture {
protected:
    // A 5,700² canvas in about 140 KiB: 32.5 million pixels, under the budget for one picture.
    static const std::string &floodPicture() {
        static const std::string picture = plainPng(5700, 0x3366cc).toBase64().toStdString();
        return picture;
    }
    static ParamList attachments(int count, const std::string &data) {
        ParamList params = {{"text", "pictures"}};
        for (int i = 0; i < count; ++i) {
            const std::string prefix = "attachments[" + std::to_string(i) + "]";
            params.emplace_back(prefix + "[filename]", "p" + std::to_string(i) + ".png");
            params.emplace_back(prefix + "[data]", data);
        }
        return params;
    }
    std::string messagesPath(int64_t chatId) const {
        return "/conversations/" + std::to_string(chatId) + "/messages";
    }
};

TEST_F(ServiceImageBudgetTest, CanvasesOverTheBudgetAreRefusedFromTheirHeader) {
    const int64_t chatId = directChat(me, peer.userId)["id"].get<int64_t>();
    const std::string huge = plainPng(6400, 0xcc3333).toBase64().toStdString(); // 41 million pixels
    const struct {
        const char *name;
        ParamList params;
        int httpStatus;
    } cases[] = {
        {"one picture over 40 million pixels", attachments(1, huge), 413},
        {"three pictures of 32.5 million pixels each", attachments(3, floodPicture()), 413},
        {"two pictures of 32.5 million pixels each", attachments(2, floodPicture()), 200},
    };
    for (const auto &c : cases) {
        const auto answer = client.post(messagesPath(chatId), c.params, me.sid);
        EXPECT_EQ(answer.httpStatus, c.httpStatus) << c.name << ": " << answer.body.substr(0, 300);
        EXPECT_EQ(answer.code(), c.httpStatus == 200 ? 0 : 1100) << c.name;
    }
    // A group picture has the same budget.
    const auto group = client.post("/conversations",
                                   {{"type", "1"},
                                    {"name", "Huge"},
                                    {"userIDs[0]", std::to_string(peer.userId)},
                                    {"imageFilename", "huge.png"},
                                    {"imageData", huge}},
                                   me.sid);
    EXPECT_EQ(group.httpStatus, 413) << group.body.substr(0, 300);
}

// 16 posts of 20 pictures of 5,700² pixels at once, from one user: refused before any decoding, so
// the service spends little processor time and memory on them.
TEST_F(ServiceImageBudgetTest, AFloodOfHugeCanvasesCostsLittle) {
    const int64_t chatId = directChat(me, peer.userId)["id"].get<int64_t>();
    const ParamList flood = attachments(20, floodPicture());
    const pid_t pid = service.pid();
    ProcessStats::resetPeak(pid);
    const double cpuBefore = ProcessStats::cpuSeconds(pid);
    const size_t residentBefore = ProcessStats::residentBytes(pid);
    ServiceProcess &svc = service;
    std::vector<std::future<ServiceClient::Answer>> posts;
    for (int i = 0; i < 16; ++i) {
        posts.push_back(
            std::async(std::launch::async, [&svc, &flood, path = messagesPath(chatId), sid = me.sid] {
                ServiceClient poster(svc);
                return poster.post(path, flood, sid);
            }));
    }
    for (auto &post : posts) {
        ASSERT_EQ(post.wait_for(std::chrono::minutes(5)), std::future_status::ready);
        const auto answer = post.get();
        // Refused with the envelope: over the pixel budget, or over the user's uploads at once.
        EXPECT_TRUE(answer.httpStatus == 413 || answer.httpStatus == 429) << answer.body.substr(0, 300);
        EXPECT_EQ(answer.code(), answer.httpStatus == 413 ? 1100 : 1429) << answer.body.substr(0, 300);
    }
    const double cpu = ProcessStats::cpuSeconds(pid) - cpuBefore;
    const size_t peak = ProcessStats::peakResidentBytes(pid);
    std::cout << "flood: " << cpu << " s of processor time, peak resident " << mebibytes(peak)
              << " MiB (from " << mebibytes(residentBefore) << " MiB)\n";
    // Each of these pictures takes about 0.3 s to decode: 320 of them would take 100 s.
    EXPECT_LT(cpu, 10.0);
    EXPECT_LT(mebibytes(peak), 400.0);
}

// Accepted image work runs on its own threads: while the calls of several users decode big
// pictures, another member's list and access checks are answered before the first of those posts.
TEST_F(ServiceImageBudgetTest, ListCallsDoNotWaitBehindImageWork) {
    const auto &logins = service.demoLogins();
    const int64_t peerChat = directChat(peer, me.userId)["id"].get<int64_t>();
    const ParamList heavy = attachments(2, floodPicture());
    std::vector<ServiceClient::Session> posters;
    std::vector<int64_t> chats;
    for (size_t user = 2; user < 6; ++user) {
        posters.push_back(client.login(logins.at(user).username, logins.at(user).password));
        chats.push_back(directChat(posters.back(), me.userId)["id"].get<int64_t>());
    }
    ServiceProcess &svc = service;
    std::atomic<int> heavyAnswered = 0;
    std::vector<std::future<int>> posts;
    for (size_t i = 0; i < posters.size() * 2; ++i) {
        posts.push_back(std::async(std::launch::async, [&, i] {
            ServiceClient poster(svc);
            const int code = poster.post(messagesPath(chats[i / 2]), heavy, posters[i / 2].sid).code();
            ++heavyAnswered;
            return code;
        }));
    }
    // The posts' bodies (about 400 KB each) arrive within moments; their decoding takes seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ServiceClient reader(service);
    int listsBeforeAnyPost = 0;
    for (int i = 0; i < 5; ++i) {
        const auto answer = reader.get(messagesPath(peerChat), {{"limit", "20"}}, peer.sid);
        EXPECT_EQ(answer.code(), 0) << answer.body.substr(0, 200);
        listsBeforeAnyPost += heavyAnswered == 0 ? 1 : 0;
    }
    std::cout << listsBeforeAnyPost << " of 5 list calls answered before the first post with pictures\n";
    EXPECT_EQ(listsBeforeAnyPost, 5);
    for (auto &post : posts) {
        ASSERT_EQ(post.wait_for(std::chrono::minutes(2)), std::future_status::ready);
        EXPECT_EQ(post.get(), 0);
    }
}

} // namespace
