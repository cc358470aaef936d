// What one hostile member costs everyone else: while a flood runs (pictures with enormous
// canvases, parallel reads of a huge chat, uploads held one byte short), another member's
// one-chat list call is timed and the service's peak memory is read. Prints one block of figures
// per scenario; `bench-service-hostile [SECONDS [SCENARIO]]` bounds how long a flood is watched
// (default 120) and runs one scenario only (images, accepted, increments, uploads, replies).

#include "ContinuedRead.h"
#include "ProcessStats.h"
#include "RawTlsConnection.h"
#include "ServiceClient.h"
#include "ServiceProcess.h"
#include "TestImages.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using ProcessStats::mebibytes;

std::chrono::seconds watchLimit{120};

struct Member {
    ServiceClient::Session session;
    int64_t chatId = 0;
};

Member signIn(ServiceProcess &service, size_t demoUser, size_t partner) {
    ServiceClient client(service);
    const auto &login = service.demoLogins().at(demoUser);
    Member member{client.login(login.username, login.password), 0};
    ServiceClient::Session other =
        client.login(service.demoLogins().at(partner).username, service.demoLogins().at(partner).password);
    const auto chat =
        client.get("/conversations/check", {{"type", "2"}, {"userIDs[0]", std::to_string(other.userId)}},
                   member.session.sid);
    if (chat.has("conversation")) {
        member.chatId = chat.json["conversation"]["id"].get<int64_t>();
    } else {
        const auto created =
            client.post("/conversations", {{"type", "2"}, {"userIDs[0]", std::to_string(other.userId)}},
                        member.session.sid);
        member.chatId = created.json["conversation"]["id"].get<int64_t>();
    }
    return member;
}

double percentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Runs the flood on threads of its own while a bystander's list call is timed, until the flood
// has ended (and at least 50 calls were timed) or the watch limit is reached.
void watch(const char *title, ServiceProcess &service, const Member &bystander, int floodThreads,
           const std::function<std::string(int)> &flood) {
    const pid_t pid = service.pid();
    ProcessStats::resetPeak(pid);
    const double cpuBefore = ProcessStats::cpuSeconds(pid);
    const size_t residentBefore = ProcessStats::residentBytes(pid);
    std::atomic<int> running = floodThreads;
    std::vector<std::future<std::string>> floods;
    const auto started = Clock::now();
    for (int i = 0; i < floodThreads; ++i) {
        floods.push_back(std::async(std::launch::async, [&, i] {
            std::string outcome = flood(i);
            --running;
            return outcome;
        }));
    }
    ServiceClient reader(service);
    const std::string path = "/users/" + std::to_string(bystander.session.userId) + "/conversations";
    std::vector<double> times;
    int failed = 0;
    double floodSeconds = -1;
    while (Clock::now() - started < watchLimit) {
        if (running == 0 && floodSeconds < 0) {
            floodSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        }
        if (running == 0 && times.size() >= 50) {
            break;
        }
        const auto sent = Clock::now();
        const auto answer = reader.get(path, {{"typeIn", "1,2"}, {"limit", "1"}}, bystander.session.sid);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        failed += answer.code() == 0 ? 0 : 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const size_t peak = ProcessStats::peakResidentBytes(pid);
    const double cpu = ProcessStats::cpuSeconds(pid) - cpuBefore;
    std::printf("%s\n", title);
    if (floodSeconds < 0) {
        std::printf("  flood still running after %lld s (stopped watching)\n",
                    static_cast<long long>(watchLimit.count()));
    } else {
        std::printf("  flood ended after %.1f s\n", floodSeconds);
    }
    std::printf("  bystander's list call: %zu calls, %d failed, p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                times.size(), failed, percentile(times, 0.5), percentile(times, 0.99),
                percentile(times, 1.0));
    std::printf("  service: peak resident %.0f MiB (from %.0f MiB), %.1f s of processor time\n",
                mebibytes(peak), mebibytes(residentBefore), cpu);
    if (floodSeconds >= 0) {
        std::map<std::string, int> outcomes;
        for (auto &f : floods) {
            ++outcomes[f.get()];
        }
        std::printf("  flood answers:");
        for (const auto &[outcome, count] : outcomes) {
            std::printf(" %dx %s", count, outcome.c_str());
        }
        std::printf("\n");
    }
    std::fflush(stdout);
    if (floodSeconds < 0) {
        // Whatever still runs ends with the service; the answers are not waited for.
        service.stop();
        for (auto &f : floods) {
            f.wait();
        }
    }
}

std::string outcomeOf(const ServiceClient::Answer &answer) {
    return "HTTP " + std::to_string(answer.httpStatus) + " code " + std::to_string(answer.code());
}

ParamList pictures(int count, const std::string &data) {
    ParamList params = {{"text", "pictures"}};
    for (int i = 0; i < count; ++i) {
        const std::string prefix = "attachments[" + std::to_string(i) + "]";
        params.emplace_back(prefix + "[filename]", "p" + std::to_string(i) + ".png");
        params.emplace_back(prefix + "[data]", data);
    }
    return params;
}

const std::string &hugeCanvas() {
    // 5,700² pixels in about 140 KiB.
    static const std::string data = plainPng(5700, 0x3366cc).toBase64().toStdString();
    return data;
}

// One user posts 16 messages of 20 pictures at once.
void imageFlood() {
    ServiceProcess service({"--seed", "demo"});
    const Member attacker = signIn(service, 0, 1);
    const Member bystander = signIn(service, 2, 1);
    const ParamList flood = pictures(20, hugeCanvas());
    const std::string path = "/conversations/" + std::to_string(attacker.chatId) + "/messages";
    watch("image flood: 16 posts x 20 pictures of 5,700^2 pixels from one user", service, bystander, 16,
          [&](int) {
              ServiceClient poster(service);
              return outcomeOf(poster.post(path, flood, attacker.session.sid));
          });
}

// Four users post four messages of two such pictures each: work the service accepts.
void acceptedImageWork() {
    ServiceProcess service({"--seed", "demo"});
    std::vector<Member> posters;
    for (size_t user = 0; user < 4; ++user) {
        posters.push_back(signIn(service, user, 5));
    }
    const Member bystander = signIn(service, 4, 5);
    const ParamList twoPictures = pictures(2, hugeCanvas());
    watch("accepted image work: 4 users x 4 posts x 2 pictures of 5,700^2 pixels", service, bystander, 16,
          [&](int i) {
              const Member &poster = posters[static_cast<size_t>(i) % posters.size()];
              ServiceClient client(service);
              return outcomeOf(client.post("/conversations/" + std::to_string(poster.chatId) + "/messages",
                                           twoPictures, poster.session.sid));
          });
}

// Eight readers at once take every message of a chat of 4,000 messages of 50,000 characters,
// following the continuation where an answer says it is incomplete.
void parallelIncrements() {
    ServiceProcess service({"--seed", "demo", "--test-hooks"});
    const Member reader = signIn(service, 0, 1);
    const Member bystander = signIn(service, 2, 1);
    ServiceClient control(service);
    for (int batch = 0; batch < 4; ++batch) {
        const auto posted = control.hook("messages", {{"conversationID", std::to_string(reader.chatId)},
                                                      {"senderID", std::to_string(reader.session.userId)},
                                                      {"count", "1000"},
                                                      {"text", std::string(50'000, 'x')}});
        if (posted.code() != 0) {
            std::printf("could not fill the chat: %s\n", posted.body.substr(0, 200).c_str());
            return;
        }
    }
    const std::string path = "/conversations/" + std::to_string(reader.chatId) + "/messages";
    watch("8 parallel incremental reads of 4,000 messages of 50,000 characters", service, bystander, 8,
          [&](int) {
              ServiceClient client(service);
              const ContinuedRead read = ContinuedRead::read(client, path,
                                                             {{"newerThanTimestamp", "0"},
                                                              {"newerThanID", "0"},
                                                              {"includeReplies", "1"},
                                                              {"includeDeleted", "1"}},
                                                             reader.session.sid, "messages", 1000);
              if (read.failed) {
                  return outcomeOf(*read.failed);
              }
              return std::to_string(read.records) + " messages in " + std::to_string(read.answers) +
                     " answers (largest " + std::to_string(read.largest / (1024 * 1024)) + " MiB)";
          });
}

// 30 uploads from three users, each with a length just under the 64 MiB limit and its last byte
// held back.
void heldUploads() {
    ServiceProcess service({"--seed", "demo"});
    std::vector<Member> senders;
    for (size_t user = 0; user < 3; ++user) {
        senders.push_back(signIn(service, user, 4));
    }
    constexpr size_t length = 64 * 1024 * 1024 - 1;
    const std::string body = "text=" + std::string(length - 6, 'a');
    std::vector<std::unique_ptr<RawTlsConnection>> connections;
    for (int i = 0; i < 30; ++i) {
        connections.push_back(std::make_unique<RawTlsConnection>(service));
    }
    const pid_t pid = service.pid();
    ProcessStats::resetPeak(pid);
    std::vector<std::future<std::string>> writers;
    for (size_t i = 0; i < connections.size(); ++i) {
        const Member &sender = senders[i % senders.size()];
        const std::string head =
            "POST /v3/conversations/" + std::to_string(sender.chatId) +
            "/messages HTTP/1.1\r\nHost: x\r\nX-TV-API-KEY: " + service.apiKey() +
            "\r\nX-XSRF-TOKEN: t\r\nCookie: XSRF-TOKEN=t\r\nX-TV-SESSION: " + sender.session.sid +
            "\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
            std::to_string(length) + "\r\n\r\n";
        writers.push_back(std::async(std::launch::async, [connection = connections[i].get(), head, &body] {
            connection->write(head);
            connection->write(body); // fails part way once the service has answered and closed
            const std::string answer = connection->readUntilClosed(std::chrono::milliseconds(500));
            return answer.empty() ? std::string("held") : answer.substr(0, answer.find("\r\n"));
        }));
    }
    std::map<std::string, int> outcomes;
    for (auto &writer : writers) {
        ++outcomes[writer.get()];
    }
    std::printf("30 uploads of 64 MiB held one byte short, from three users\n");
    std::printf("  the service holds %.0f MiB (peak %.0f MiB); uploads:",
                mebibytes(ProcessStats::residentBytes(pid)), mebibytes(ProcessStats::peakResidentBytes(pid)));
    for (const auto &[outcome, count] : outcomes) {
        std::printf(" %dx %s", count, outcome.c_str());
    }
    std::printf("\n");
    std::fflush(stdout);
    connections.clear();
}

// Another member gives one message 20,000 replies through the API; then a page of that one
// message is read.
void thousandsOfReplies() {
    ServiceProcess service({"--seed", "demo"});
    const Member reader = signIn(service, 0, 1);
    const Member reacting = signIn(service, 1, 0);
    const std::string path = "/conversations/" + std::to_string(reader.chatId) + "/messages";
    ServiceClient client(service);
    const int64_t parent = client.post(path, {{"text", "react to this"}}, reacting.session.sid)
                               .json["message"]["id"]
                               .get<int64_t>();
    std::vector<std::future<void>> posters;
    for (int thread = 0; thread < 8; ++thread) {
        posters.push_back(std::async(std::launch::async, [&, thread] {
            ServiceClient poster(service);
            for (int i = thread; i < 20'000; i += 8) {
                poster.post(path, {{"text", i % 4 ? "👍" : "🎉"}, {"replyToID", std::to_string(parent)}},
                            reacting.session.sid);
            }
        }));
    }
    for (auto &poster : posters) {
        poster.get();
    }
    const pid_t pid = service.pid();
    ProcessStats::resetPeak(pid);
    std::vector<double> times;
    size_t bytes = 0;
    for (int i = 0; i < 5; ++i) {
        const auto sent = Clock::now();
        const auto page = client.get(path, {{"limit", "1"}}, reader.session.sid);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        bytes = page.body.size();
    }
    std::printf("a page of one message with 20,000 replies\n");
    std::printf("  %zu bytes, p50 %.1f ms, max %.1f ms; service peak resident %.0f MiB\n", bytes,
                percentile(times, 0.5), percentile(times, 1.0),
                mebibytes(ProcessStats::peakResidentBytes(pid)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1) {
        watchLimit = std::chrono::seconds(std::stoi(argv[1]));
    }
    const std::vector<std::pair<std::string, std::function<void()>>> scenarios = {
        {"images", imageFlood},   {"accepted", acceptedImageWork}, {"increments", parallelIncrements},
        {"uploads", heldUploads}, {"replies", thousandsOfReplies},
    };
    const std::string only = argc > 2 ? argv[2] : "";
    for (const auto &[name, run] : scenarios) {
        if (only.empty() || only == name) {
            run();
        }
    }
    return 0;
}
