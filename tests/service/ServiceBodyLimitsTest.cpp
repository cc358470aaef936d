/*
 * Sends bodies that are too large, unusually framed or wrongly labelled, and requests that are
 * broken altogether, then checks the status and the error code or envelope that come back.
 * Well-formed requests go through a plain httplib client, whose results are converted to the same
 * answer type that ServiceClient returns. Bytes that no HTTP library would send are written
 * straight to a TLS connection. The two table-driven tests use a fresh connection for each case
 * and end with an ordinary call, which proves that the service survived.
 */
#include "RawTlsConnection.h"
#include "ServiceFixture.h"

#include <csignal>

namespace {

// Bodies of every framing and encoding are bounded before they are buffered, and whatever is
// refused gets the JSON envelope. The limits: 1 MiB for ordinary calls of a signed-in user,
// 64 KiB before sign-in, 64 MiB for calls that carry files.
class ServiceBodyLimitsTest : public ServiceFixture {
protected:
    // The service may close a connection while the test is still sending. Writing to it would then
    // raise SIGPIPE, whose default action ends the whole test program; ignored, it becomes a
    // failed write. The setting applies to the process and is not restored afterwards.
    ServiceBodyLimitsTest() { std::signal(SIGPIPE, SIG_IGN); }

    // Gives a test direct control over headers, framing and compression. The certificate is still
    // verified, against the CA file of the running service.
    std::unique_ptr<httplib::SSLClient> rawClient() const {
        auto raw = std::make_unique<httplib::SSLClient>(service.host(), service.port());
        raw->set_ca_cert_path(service.caFile().c_str());
        raw->enable_server_certificate_verification(true);
        raw->set_read_timeout(30);
        return raw;
    }
    // The raw client needs the full path with its "/v3" prefix, which calls made through
    // ServiceClient leave out.
    std::string markReadPath() const { return "/v3/notifications"; }
    std::string chatId() { return std::to_string(directChat(me, peer.userId)["id"].get<int64_t>()); }

    static ServiceClient::Answer answerOf(const httplib::Result &result) {
        ServiceClient::Answer answer;
        // Without a response the answer keeps its default values. A body that is not JSON yields a
        // discarded value instead of an exception, so the case fails with a readable message and
        // the loop goes on.
        if (result) {
            answer.httpStatus = result->status;
            answer.body = result->body;
            answer.json = nlohmann::json::parse(result->body, nullptr, false);
        }
        return answer;
    }
};

// A form body of about `size` bytes that the service would take if it were small enough.
std::string formBodyOf(size_t size, const std::string &chatId) {
    // The filler has a parameter of its own, so the conversation id stays valid and size is the
    // only reason to refuse the body. The text around it adds 25 bytes plus the digits of the id.
    // A run of one letter also compresses extremely well, which the compressed cases rely on.
    return "conversationID=" + chatId + "&padding=" + std::string(size, 'a') + "&";
}

TEST_F(ServiceBodyLimitsTest, OversizedBodiesOfEveryFramingGetTheEnvelope) {
    const std::string chat = chatId();
    // Just over the limit: 1,048,576 + 10 bytes of filler plus at least 25 bytes around it.
    const std::string tooLarge = formBodyOf(1024 * 1024 + 10, chat);
    const auto headers = client.standardHeaders(me.sid);
    const std::string form = "application/x-www-form-urlencoded";
    struct Case {
        const char *name;
        std::function<httplib::Result(httplib::SSLClient &)> send;
        int httpStatus;
        int code;
    };
    const std::vector<Case> cases = {
        {"fits, with a length",
         [&](httplib::SSLClient &c) {
             // 900 KiB is 921,600 bytes, below the 1,048,576 allowed for a signed-in user.
             return c.Post(markReadPath(), headers, formBodyOf(900 * 1024, chat), form);
         },
         200, 0},
        {"too large, with a length",
         [&](httplib::SSLClient &c) { return c.Post(markReadPath(), headers, tooLarge, form); }, 413, 1100},
        {"too large, in chunks",
         [&](httplib::SSLClient &c) {
             // With a content provider and no length, httplib sends the body in chunks. No size is
             // announced, so the service has to count what arrives.
             return c.Post(
                 markReadPath(), headers,
                 [&](size_t offset, httplib::DataSink &sink) {
                     // The provider is called again and again with the number of bytes sent so
                     // far, until it reports done(). Sixteen pieces of 64 KiB make exactly 1 MiB,
                     // so it is the short seventeenth piece that crosses the limit.
                     if (offset >= tooLarge.size()) {
                         sink.done();
                     } else {
                         sink.write(tooLarge.data() + offset,
                                    std::min<size_t>(64 * 1024, tooLarge.size() - offset));
                     }
                     return true;
                 },
                 form);
         },
         413, 1100},
        {"fits, compressed",
         [&](httplib::SSLClient &c) {
             c.set_compress(true);
             return c.Post(markReadPath(), headers, formBodyOf(100 * 1024, chat), form);
         },
         200, 0},
        {"too large once unpacked, compressed to a few KiB",
         [&](httplib::SSLClient &c) {
             c.set_compress(true);
             // What travels is far smaller than 1 MiB, so a check of the received bytes would let
             // it pass. The 413 requires the limit to apply to the unpacked size.
             return c.Post(markReadPath(), headers, formBodyOf(50 * 1024 * 1024, chat), form);
         },
         413, 1100},
        {"an encoding the service does not know",
         [&](httplib::SSLClient &c) {
             // The shared headers are captured by reference and used by other cases, so the extra
             // header goes into a copy. The body itself is plain text: the announced encoding is
             // enough for the 415.
             auto withEncoding = headers;
             withEncoding.emplace("Content-Encoding", "br");
             return c.Post(markReadPath(), withEncoding, "conversationID=" + chat + "&", form);
         },
         415, 1100},
        {"no form content type",
         [&](httplib::SSLClient &c) {
             return c.Post(markReadPath(), headers, "conversationID=" + chat + "&", "text/plain");
         },
         415, 1100},
        {"no content type at all",
         [&](httplib::SSLClient &c) {
             return c.Post(markReadPath(), headers, "conversationID=" + chat + "&", "");
         },
         415, 1100},
        {"too large before sign-in",
         [&](httplib::SSLClient &c) {
             // 65 KiB is over the 64 KiB allowed before sign-in but would be fine afterwards, as
             // the 900 KiB case shows. These standard headers are built without a session.
             return c.Post("/v3/login", client.standardHeaders(), formBodyOf(65 * 1024, chat), form);
         },
         413, 1100},
    };
    for (const auto &c : cases) {
        // A new client for each case: set_compress() would otherwise carry over to the next one,
        // and a refusal may leave the connection closed.
        auto raw = rawClient();
        const auto answer = answerOf(c.send(*raw));
        EXPECT_EQ(answer.httpStatus, c.httpStatus) << c.name << ": " << answer.body;
        EXPECT_EQ(answer.code(), c.code) << c.name << ": " << answer.body;
    }
    EXPECT_EQ(client.get(own("/notifications/count"), {}, me.sid).code(), 0) << "the service is still there";
}

TEST_F(ServiceBodyLimitsTest, CallerIsCheckedBeforeTheBodyIsRead) {
    // A stranger's large body is never read: the answer is about the missing session, not the size.
    auto headers = client.standardHeaders("not-a-session");
    // 8 MiB is well over the limit, so checking the size first would give 1100. Getting 1012
    // proves that the session is looked at earlier.
    const auto answer = answerOf(rawClient()->Post(
        markReadPath(), headers, formBodyOf(8 * 1024 * 1024, chatId()), "application/x-www-form-urlencoded"));
    EXPECT_EQ(answer.code(), 1012) << answer.body;
    headers = client.standardHeaders(me.sid);
    // Now the session is valid and the key is missing, which must likewise win over the size.
    headers.erase("X-TV-API-KEY");
    EXPECT_EQ(answerOf(rawClient()->Post(markReadPath(), headers, formBodyOf(8 * 1024 * 1024, chatId()),
                                         "application/x-www-form-urlencoded"))
                  .code(),
              1010);
}

TEST_F(ServiceBodyLimitsTest, ParameterAndListCountsAreCapped) {
    ParamList many;
    for (int i = 0; i < 1001; ++i) {
        many.emplace_back("p" + std::to_string(i), "1");
    }
    EXPECT_EQ(client.post("/notifications", many, me.sid).code(), 1100) << "more than 1,000 parameters";

    const std::string chatPath =
        "/conversations/" + std::to_string(directChat(me, peer.userId)["id"].get<int64_t>());
    const auto group =
        client.post("/conversations",
                    {{"type", "1"}, {"name", "Big"}, {"userIDs[0]", std::to_string(peer.userId)}}, me.sid);
    ASSERT_EQ(group.code(), 0) << group.body;
    const std::string users =
        "/conversations/" + std::to_string(group.json["conversation"]["id"].get<int64_t>()) + "/users";
    // The two sides of the limit: 500 entries pass and 501 do not. Both stay below the 1,000
    // parameters allowed in total, so it is the length of the list that decides. The peer is
    // already in the group, so the accepted request has nobody new to add.
    for (const auto &[entries, code] : std::vector<std::pair<int, int>>{{500, 0}, {501, 1100}}) {
        // The same member over and over: a list this long is de-duplicated in one pass.
        ParamList ids;
        for (int i = 0; i < entries; ++i) {
            ids.emplace_back("userIDs[" + std::to_string(i) + "]", std::to_string(peer.userId));
        }
        EXPECT_EQ(client.post(users, ids, me.sid).code(), code) << entries << " entries";
    }
}

TEST_F(ServiceBodyLimitsTest, BrokenRequestsGetTheEnvelopeAndLeaveTheServiceUp) {
    // Written by hand because the raw connection adds no headers. The request that uses it has a
    // valid key but no token header or cookie, a combination the header test in ServiceAuthTest
    // also expects to end in 403.
    const std::string key = "X-TV-API-KEY: " + service.apiKey() + "\r\n";
    struct Case {
        const char *name;
        std::string bytes;
        int httpStatus;
    };
    const std::vector<Case> cases = {
        {"not HTTP at all", "\x16\x03\x01 hello there\r\n\r\n", 400},
        {"a head larger than 16 KiB",
         "GET /v3/latestVersion HTTP/1.1\r\nX-Filler: " + std::string(20 * 1024, 'x') + "\r\n\r\n", 431},
        // Without a length or chunks a request has no body: what follows is a next request,
        // and this one is no HTTP.
        {"a body without any framing",
         "POST /v3/login HTTP/1.1\r\nHost: x\r\n" + key +
             "Content-Type: application/x-www-form-urlencoded\r\n\r\n" + std::string(2 * 1024 * 1024, 'z'),
         403},
    };
    for (const auto &c : cases) {
        // Each case needs its own connection, since the service is expected to close it after
        // answering.
        RawTlsConnection connection(service);
        connection.write(c.bytes);
        const std::string received = connection.readUntilClosed(std::chrono::seconds(10));
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "starts with" test on the status line. Anything received after the first answer does not
        // affect it.
        EXPECT_EQ(received.rfind("HTTP/1.1 " + std::to_string(c.httpStatus), 0), 0u)
            << c.name << ": " << received.substr(0, 200);
        EXPECT_NE(received.find("\"status\""), std::string::npos) << c.name;
        EXPECT_TRUE(connection.closedByService()) << c.name;
    }
    EXPECT_EQ(client.get(own("/notifications/count"), {}, me.sid).code(), 0) << "the service is still there";
}

} // namespace
