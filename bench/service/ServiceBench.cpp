// Answer times of the local service over HTTPS on loopback: a page of 20 chats, 50 long polls held
// at once that one change releases, a login while a thousand idle connections are open, a page at
// the end of a 20,000-deep chain of quotes, a post with a photo and a long text, and failed logins
// before and during a back-off wait. Each run starts its own service on a free loopback port.

#include "IdleConnections.h"
#include "ServiceClient.h"
#include "ServiceProcess.h"
#include "TestImages.h"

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

// N polls wait (1 and 50: five per user of the demo team, the most the service lets one user hold);
// a message in a group of the whole team releases all of them. The time is taken from sending the
// message to the last poll's answer.
void BM_ReleaseHeldPolls(benchmark::State &state) {
    const int heldPolls = static_cast<int>(state.range(0));
    ServiceProcess service({"--seed", "demo", "--poll-hold", "30"});
    BenchClient control(service);
    std::vector<SignedIn> team;
    for (const auto &demoLogin : service.demoLogins()) {
        team.push_back(login(control, demoLogin));
    }
    BenchClient writer(service, team.front().sid);
    std::string members = "type=1&name=Everyone&";
    for (size_t i = 1; i < team.size(); ++i) {
        members += "userIDs%5B" + std::to_string(i - 1) + "%5D=" + std::to_string(team[i].userId) + "&";
    }
    const auto group = writer.post("/conversations", members);
    const std::string postPath =
        "/conversations/" + std::to_string(group["conversation"]["id"].get<int64_t>()) + "/messages";
    std::vector<std::unique_ptr<BenchClient>> pollers;
    std::vector<size_t> pollerUser;
    for (int i = 0; i < heldPolls; ++i) {
        pollerUser.push_back(static_cast<size_t>(i) % team.size());
        pollers.push_back(std::make_unique<BenchClient>(service, team[pollerUser.back()].sid));
    }

    for (auto _ : state) {
        std::vector<int64_t> since;
        for (const auto &member : team) {
            control.setSession(member.sid);
            since.push_back(
                control.get("/listen/notifications")["lastNotificationChangeTimestamp"].get<int64_t>());
        }
        std::atomic<int> answered{0};
        std::atomic<int> released{0};
        std::vector<std::thread> threads;
        for (size_t i = 0; i < pollers.size(); ++i) {
            threads.emplace_back([&, client = pollers[i].get(), since = since[pollerUser[i]]] {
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
        writer.post(postPath, "text=ping&");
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
    ->Arg(50)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A fresh client's login (TLS handshake and password check included) with 0 or 1,000 idle
// connections open: a third without TLS, a third silent after TLS, a third with half a request.
void BM_LoginWithIdleConnections(benchmark::State &state) {
    const int idleCount = static_cast<int>(state.range(0));
    ServiceProcess service({"--seed", "demo"});
    IdleConnections idle(service);
    idle.open(IdleConnections::Kind::tlsSilent, idleCount / 3);
    idle.open(IdleConnections::Kind::partialHead, idleCount / 3);
    const auto &user = service.demoLogins().at(0);
    for (auto _ : state) {
        state.PauseTiming();
        // The TCP-only ones are closed after 5 s: open them anew for each round.
        IdleConnections tcpOnly(service);
        tcpOnly.open(IdleConnections::Kind::tcpOnly, idleCount - 2 * (idleCount / 3));
        BenchClient client(service);
        state.ResumeTiming();
        const auto answer =
            client.post("/login", "username=" + user.username + "&password=" + user.password + "&");
        if (!answer.is_object() || answer["status"]["code"] != 0) {
            state.SkipWithError("the login failed");
            break;
        }
    }
    state.counters["idle"] = idleCount;
}
BENCHMARK(BM_LoginWithIdleConnections)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// The newest page of a chat whose last 20,000 messages each quote the one before.
void BM_PageAtTheEndOfAQuoteChain(benchmark::State &state) {
    ServiceProcess service({"--seed", "demo", "--test-hooks"});
    ServiceClient control(service);
    const auto me = control.login(service.demoLogins().at(0).username, service.demoLogins().at(0).password);
    const auto peer = control.login(service.demoLogins().at(1).username, service.demoLogins().at(1).password);
    const auto chat = control.get("/conversations/check",
                                  {{"type", "2"}, {"userIDs[0]", std::to_string(peer.userId)}}, me.sid);
    const std::string chatId = std::to_string(chat.json["conversation"]["id"].get<int64_t>());
    const auto start = std::chrono::steady_clock::now();
    control.hook("messages", {{"conversationID", chatId},
                              {"senderID", std::to_string(peer.userId)},
                              {"count", "20000"},
                              {"quoteChain", "1"}});
    state.counters["chain_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    BenchClient client(service, me.sid);
    for (auto _ : state) {
        const auto answer = client.get("/conversations/" + chatId + "/messages?limit=20&markupMode=none");
        if (!answer.is_object() || answer["messages"].size() != 20) {
            state.SkipWithError("the page did not come back");
            break;
        }
    }
}
BENCHMARK(BM_PageAtTheEndOfAQuoteChain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A message with a 200 KB photo and a 30,000-character text, posted and answered.
void BM_PostPhotoAndLongText(benchmark::State &state) {
    ServiceProcess service({"--seed", "demo"});
    ServiceClient client(service);
    const auto me = client.login(service.demoLogins().at(0).username, service.demoLogins().at(0).password);
    const auto peer = client.login(service.demoLogins().at(1).username, service.demoLogins().at(1).password);
    const auto chat = client.get("/conversations/check",
                                 {{"type", "2"}, {"userIDs[0]", std::to_string(peer.userId)}}, me.sid);
    const std::string path =
        "/conversations/" + std::to_string(chat.json["conversation"]["id"].get<int64_t>()) + "/messages";
    std::string text;
    for (int i = 0; i < 10'000; ++i) {
        text += "aé€";
    }
    const ParamList params = {{"text", text},
                              {"attachments[0][filename]", "photo.png"},
                              {"attachments[0][data]", noisyPng(200 * 1024).toBase64().toStdString()}};
    state.counters["body_kB"] = static_cast<double>(ServiceClient::body(params).size()) / 1000;
    for (auto _ : state) {
        if (client.post(path, params, me.sid).code() != 0) {
            state.SkipWithError("the post was refused");
            break;
        }
    }
}
BENCHMARK(BM_PostPhotoAndLongText)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Answer time of a wrong password: checked (the first failures) and refused unchecked during a wait.
void BM_WrongPassword(benchmark::State &state) {
    const bool duringWait = state.range(0) == 1;
    ServiceProcess service({"--seed", "demo"});
    BenchClient client(service);
    const auto &user = service.demoLogins().at(0);
    int attempt = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A name of its own per round when the password must really be checked.
        const std::string name = duringWait ? user.username : "nobody" + std::to_string(attempt++);
        if (duringWait) {
            while (!client.post("/login", "username=" + name + "&password=wrong&")["status"].contains(
                "retryAfter")) {
            }
        }
        state.ResumeTiming();
        client.post("/login", "username=" + name + "&password=wrong&");
    }
}
BENCHMARK(BM_WrongPassword)
    ->ArgName("during_wait")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15);

} // namespace

BENCHMARK_MAIN();
