// Bodies on their way cost memory until they are complete: uploads in flight have a budget per
// user and for the whole service, routes that take no body refuse one before reading it, and one
// address can hold only so many connections.
#include "IdleConnections.h"
#include "ProcessStats.h"
#include "RawTlsConnection.h"
#include "ServiceFixture.h"

#include <sys/resource.h>

#include <future>
#include <memory>

namespace {

using ProcessStats::mebibytes;

class ServiceHeldBodiesTest : public ServiceFixture {
protected:
    ServiceHeldBodiesTest() {
        // Thousands of connections need as many descriptors.
        rlimit limit{};
        if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
            limit.rlim_cur = limit.rlim_max;
            setrlimit(RLIMIT_NOFILE, &limit);
        }
    }
    std::string uploadHead(const std::string &sid, int64_t chatId, size_t length) const {
        return "POST /v3/conversations/" + std::to_string(chatId) + "/messages HTTP/1.1\r\nHost: x\r\n" +
               "X-TV-API-KEY: " + service.apiKey() + "\r\nX-XSRF-TOKEN: t\r\nCookie: XSRF-TOKEN=t\r\n" +
               "X-TV-SESSION: " + sid + "\r\nContent-Type: application/x-www-form-urlencoded\r\n" +
               "Content-Length: " + std::to_string(length) + "\r\n\r\n";
    }
};

// 30 uploads just under the 64 MiB limit, each with its last byte held back, from three users.
TEST_F(ServiceHeldBodiesTest, HeldUploadsStayWithinTheBudget) {
    const auto &logins = service.demoLogins();
    const ServiceClient::Session third = client.login(logins.at(2).username, logins.at(2).password);
    const std::vector<std::pair<ServiceClient::Session, int64_t>> senders = {
        {me, directChat(me, peer.userId)["id"].get<int64_t>()},
        {peer, directChat(peer, me.userId)["id"].get<int64_t>()},
        {third, directChat(third, me.userId)["id"].get<int64_t>()}};
    constexpr size_t length = 64 * 1024 * 1024 - 1;
    const std::string body = "text=" + std::string(length - 6, 'a'); // one byte short of the length
    std::vector<std::unique_ptr<RawTlsConnection>> connections;
    for (int i = 0; i < 30; ++i) {
        connections.push_back(std::make_unique<RawTlsConnection>(service));
    }
    std::vector<std::future<std::string>> writers;
    for (int i = 0; i < 30; ++i) {
        const auto &[session, chatId] = senders[static_cast<size_t>(i) % senders.size()];
        writers.push_back(
            std::async(std::launch::async, [&, connection = connections[static_cast<size_t>(i)].get(),
                                            head = uploadHead(session.sid, chatId, length)] {
                connection->write(head);
                connection->write(body); // fails part way once the service has answered and closed
                return connection->readUntilClosed(std::chrono::milliseconds(500));
            }));
    }
    int refused = 0;
    for (auto &writer : writers) {
        ASSERT_EQ(writer.wait_for(std::chrono::minutes(3)), std::future_status::ready);
        const std::string answer = writer.get();
        const bool busy = answer.rfind("HTTP/1.1 429", 0) == 0 || answer.rfind("HTTP/1.1 503", 0) == 0;
        refused += busy ? 1 : 0;
        if (busy) {
            EXPECT_NE(answer.find("\"code\":1429"), std::string::npos) << answer.substr(0, 300);
        }
    }
    const size_t resident = ProcessStats::residentBytes(service.pid());
    std::cout << refused << " of 30 held uploads refused; the service holds " << mebibytes(resident)
              << " MiB\n";
    // Two per user, and 256 MiB of bodies in all: four of them.
    EXPECT_GE(refused, 26);
    EXPECT_LT(mebibytes(resident), 600.0);
    // The accepted ones still go through once their last byte arrives.
    connections.clear();
    EXPECT_EQ(client.get(own("/notifications/count"), {}, me.sid).code(), 0);
}

// An upload's place is freed when its call answers, not when its connection is gone: a client
// that has read the answer may keep its end open for a while, and its next upload must not wait.
TEST_F(ServiceHeldBodiesTest, AnAnsweredUploadFreesItsPlaceAtOnce) {
    const int64_t chatId = directChat(me, peer.userId)["id"].get<int64_t>();
    const std::string body = "text=sent+and+answered";
    std::vector<std::unique_ptr<RawTlsConnection>> answered;
    for (int i = 0; i < 3; ++i) {
        auto connection = std::make_unique<RawTlsConnection>(service);
        std::string head = uploadHead(me.sid, chatId, body.size());
        head.insert(head.size() - 2, "Connection: close\r\n");
        connection->write(head + body);
        const std::string answer = connection->readUntilClosed(std::chrono::seconds(10));
        ASSERT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << "upload " << i << ": " << answer.substr(0, 300);
        answered.push_back(std::move(connection)); // read, but not closed by this end
    }
}

TEST_F(ServiceHeldBodiesTest, RoutesWithoutABodyRefuseOneBeforeReadingIt) {
    const std::string filler(64 * 1024 - 1, 'z');
    const std::vector<std::string> paths = {"/pictures/0123456789abcdef0123456789abcdef.png",
                                            "/files/0123456789abcdef0123456789abcdef.png",
                                            "/redirect?target=file&id=x"};
    const size_t residentBefore = ProcessStats::residentBytes(service.pid());
    std::vector<std::unique_ptr<RawTlsConnection>> held;
    int answered413 = 0;
    for (int i = 0; i < 800; ++i) {
        auto connection = std::make_unique<RawTlsConnection>(service);
        const std::string &path = paths[static_cast<size_t>(i) % paths.size()];
        connection->write("GET " + path + " HTTP/1.1\r\nHost: x\r\nContent-Length: 65536\r\n\r\n");
        connection->write(filler);
        held.push_back(std::move(connection));
    }
    const size_t resident = ProcessStats::residentBytes(service.pid());
    for (auto &connection : held) {
        answered413 +=
            connection->readUntilClosed(std::chrono::milliseconds(50)).rfind("HTTP/1.1 413", 0) == 0;
    }
    std::cout << answered413 << " of 800 bodies refused; the service grew by "
              << mebibytes(resident) - mebibytes(residentBefore) << " MiB while they were held\n";
    EXPECT_EQ(answered413, 800);
    // 800 open TLS connections cost about 40 MiB by themselves; their bodies, were they read,
    // would add 50 MiB more.
    EXPECT_LT(mebibytes(resident) - mebibytes(residentBefore), 64.0);
}

TEST_F(ServiceHeldBodiesTest, OneAddressHoldsAtMostSoManyConnections) {
    // The fixture's client holds one already; the service takes 1,024 from one address.
    IdleConnections idle(service);
    ASSERT_EQ(idle.open(IdleConnections::Kind::tcpOnly, 1100), 1100);
    // Those within the limit wait for their handshake for 5 s; the others are closed at once.
    const int closed = idle.closedWithin(std::chrono::seconds(2));
    std::cout << closed << " of 1,100 connections closed at once\n";
    EXPECT_GE(closed, 1100 - 1024);
    EXPECT_LE(closed, 1100 - 1000);
    EXPECT_EQ(client.get(own("/notifications/count"), {}, me.sid).code(), 0);
}

} // namespace
