// Answer times of the local service over HTTPS on loopback: a page of 20 chats, and 200 long polls
// held at once that one change releases. Each run starts its own service on a free loopback port.

#include "ServiceProcess.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace {

class BenchClient {
public:
    BenchClient(const ServiceProcess &service, std::string sid = "")
        : client_(service.host(), service.port())
        , apiKey_(service.apiKey())
        , sid_(std::move(sid)) {
        client_.set_ca_cert_path(service.caFile().c_str());
        client_.enable_server_certificate_verification(true);
        client_.set_keep_alive(true);
        client_.set_tcp_nodelay(true);
        client_.set_read_timeout(60);
    }

    nlohmann::json get(const std::string &pathAndQuery) {
        auto result = client_.Get("/v3" + pathAndQuery, headers());
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }
    nlohmann::json post(const std::string &path, const std::string &body) {
        auto result = client_.Post("/v3" + path, headers(), body + "markupMode=none&",
                                   "application/x-www-form-urlencoded");
        return result ? nlohmann::json::parse(result->body, nullptr, false) : nlohmann::json();
    }
    void setSession(const std::string &sid) { sid_ = sid; }

private:
    httplib::Headers headers() const {
        httplib::Headers h = {
            {"X-XSRF-TOKEN", "0.42"}, {"Cookie", "XSRF-TOKEN=0.42"}, {"X-TV-API-KEY", apiKey_}};
        if (!sid_.empty()) {
            h.emplace("X-TV-SESSION", sid_);
        }
        return h;
    }

    httplib::SSLClient client_;
    std::string apiKey_;
    std::string sid_;
};

struct SignedIn {
    std::string sid;
    int64_t userId = 0;
};

SignedIn login(BenchClient &client, const ServiceProcess::DemoLogin &login) {
    const auto answer =
        client.post("/login", "username=" + login.username + "&password=" + login.password + "&");
    return {answer["login"]["sid"].get<std::string>(), answer["login"]["user"]["id"].get<int64_t>()};
}

void BM_ChatPageOf20(benchmark::State &state) {
    ServiceProcess service({"--seed", "demo"});
    BenchClient client(service);
    const SignedIn me = login(client, service.demoLogins().at(0));
    client.setSession(me.sid);
    const std::string page = "/users/" + std::to_string(me.userId) +
                             "/conversations?typeIn=1%2C2&useChatSortDate=1&limit=20&markupMode=none";
    for (auto _ : state) {
        const auto answer = client.get(page);
        if (!answer.is_object() || answer["conversations"].size() < 15) {
            state.SkipWithError("the chat page did not come back");
            break;
        }
    }
}
BENCHMARK(BM_ChatPageOf20)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// N polls of one user wait (1 and 200); another user's message to that user releases all of them. The time
// is taken from sending the message to the last poll's answer.
void BM_ReleaseHeldPolls(benchmark::State &state) {
    const int heldPolls = static_cast<int>(state.range(0));
    ServiceProcess service({"--seed", "demo", "--poll-hold", "30"});
    BenchClient control(service);
    const SignedIn me = login(control, service.demoLogins().at(0));
    const SignedIn peer = login(control, service.demoLogins().at(1));
    BenchClient peerClient(service, peer.sid);
    const auto check =
        peerClient.get("/conversations/check?type=2&userIDs%5B0%5D=" + std::to_string(me.userId));
    const std::string postPath =
        "/conversations/" + std::to_string(check["conversation"]["id"].get<int64_t>()) + "/messages";
    std::vector<std::unique_ptr<BenchClient>> pollers;
    for (int i = 0; i < heldPolls; ++i) {
        pollers.push_back(std::make_unique<BenchClient>(service, me.sid));
    }
    control.setSession(me.sid);

    for (auto _ : state) {
        const int64_t since =
            control.get("/listen/notifications")["lastNotificationChangeTimestamp"].get<int64_t>();
        std::atomic<int> answered{0};
        std::atomic<int> released{0};
        std::vector<std::thread> threads;
        for (auto &poller : pollers) {
            threads.emplace_back([&, client = poller.get()] {
                const auto answer =
                    client->get("/listen/notifications?lastNotificationTimestamp=" + std::to_string(since));
                if (answer.is_object() && answer["lastNotificationChangeTimestamp"].get<int64_t>() > since) {
                    ++released;
                }
                ++answered;
            });
        }
        // Give every poll time to arrive and park before the change.
        std::this_thread::sleep_for(std::chrono::seconds(2));
        if (answered.load() != 0) {
            state.SkipWithError("polls answered before any change");
        }
        const auto start = std::chrono::steady_clock::now();
        peerClient.post(postPath, "text=ping&");
        for (auto &thread : threads) {
            thread.join();
        }
        const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        if (released.load() != heldPolls) {
            state.SkipWithError("not every poll was released by the change");
            break;
        }
    }
    state.counters["polls"] = heldPolls;
}
BENCHMARK(BM_ReleaseHeldPolls)
    ->Arg(1)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

} // namespace

BENCHMARK_MAIN();
