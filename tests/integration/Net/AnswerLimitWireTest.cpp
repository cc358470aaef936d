// Answers far larger than any real one, from a hostile loopback server: the read stops at the
// call's limit, the connection is dropped, the caller gets the clear error, the process's memory
// stays near its floor, and the next call works.
#include "Net/AnswerLimits.h"
#include "Net/RequestErrors.h"
#include "PeakMemory.h"
#include "RequestWireFixture.h"

#include <QString>
#include <iostream>

namespace {

using Framing = TestHttpsServer::HugeAnswer::Framing;
// The product fits an int (2^30), but the 64-bit type matters at the use: 2 * GiB is 2147483648,
// one more than a 32-bit int can hold.
constexpr std::uint64_t GiB = 1024 * 1024 * 1024;

// One row of the table below: the call to make, the answer the server gives it and the limit that
// has to stop it. The limit is written twice, in bytes for the memory bound and as text for the
// error message, so both must change together.
struct HostileCase {
    const char *name;
    QString path;
    RequestMethod method;
    TestHttpsServer::HugeAnswer answer;
    qint64 limit;
    const char *limitText;
};

// googletest finds this overload by the argument's type and prints the row's name in its output.
// Without it the struct would be shown as raw bytes.
void PrintTo(const HostileCase &value, std::ostream *out) {
    *out << value.name;
}

// RequestWireTest stays a plain fixture, since the TEST_F below uses it too; the parameter is
// mixed in here for TEST_P.
class HugeAnswer : public RequestWireTest, public ::testing::WithParamInterface<HostileCase> {};

// Each row runs this body with a fresh server and client configuration from SetUp: one call that
// must fail at the limit, then an ordinary one to the same path.
TEST_P(HugeAnswer, EndsTheCallWithTheClearErrorInBoundedMemoryAndTheNextCallWorks) {
    const HostileCase &hostile = GetParam();
    // The client puts /v3 before the request's path, while the server looks answers up by the full
    // path: "/login" is registered as "/v3/login".
    const std::string wirePath = "/v3" + hostile.path.toStdString();
    server->setHugeAnswer(wirePath, hostile.answer);
    // Taken before the call, so that the bound below judges the growth the call caused and not
    // what the process already used.
    const qint64 floorMiB = PeakMemory::ownMiB();

    try {
        sendAndWait(Request(hostile.path, hostile.method, QStringLiteral("session-7")));
        // FAIL() leaves the test at once, so the checks below run just for a call that threw. An
        // exception of another type is not caught here and fails the test as well.
        FAIL() << "the huge answer was taken";
    } catch (const AnswerTooLargeError &error) {
        // The text names the path without /v3 and the limit in words, for the first row "answer
        // too large: /login (more than 1 MiB)".
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  QStringLiteral("answer too large: %1 (more than %2)").arg(hostile.path, hostile.limitText));
    }
    // The bound below works in MiB: a limit of 1 MiB allows a growth under 2 * 1 + 24 = 26, one of
    // 32 MiB under 2 * 32 + 24 = 88. Buffering a 2 GiB answer would add about 2048.
    const qint64 peakMiB = PeakMemory::ownMiB();
    std::cout << "peak resident memory: " << peakMiB << " MiB, " << floorMiB << " MiB before the call\n";
    // Qt's buffer and the reply's each hold the answer up to its limit; the rest is slack.
    EXPECT_LT(peakMiB - floorMiB, 2 * hostile.limit / AnswerLimits::MiB + 24);

    // The huge answer is tied to this path, so it has to go before the same path can get the
    // ordinary answer. The "after" member then proves that the new answer was read and not a rest
    // of the old one.
    server->clearHugeAnswer(wirePath);
    server->setAnswer(R"({"status":{"code":0},"after":true})");
    const Response next = sendAndWait(Request(hostile.path, hostile.method, QStringLiteral("session-7")));
    EXPECT_TRUE(next.success());
    EXPECT_TRUE(next.getElement(QStringLiteral("after")).has_value());
}

// The rows cross the two ways an answer can be framed, a length announced up front and chunks that
// announce no total, with calls of both limits. The lambda at the end turns each name into the
// test's suffix, so names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Answers, HugeAnswer,
                         ::testing::Values(HostileCase{"LoginWithALengthOfTwoGiB",
                                                       "/login",
                                                       RequestMethod::post,
                                                       {Framing::length, 2 * GiB},
                                                       AnswerLimits::shortAnswerBytes,
                                                       "1 MiB"},
                                           HostileCase{"LoginInChunksWithoutEnd",
                                                       "/login",
                                                       RequestMethod::post,
                                                       {Framing::chunks, 0},
                                                       AnswerLimits::shortAnswerBytes,
                                                       "1 MiB"},
                                           HostileCase{"LoginCompressedInChunksWithoutEnd",
                                                       "/login",
                                                       RequestMethod::post,
                                                       {Framing::chunks, 0, true},
                                                       AnswerLimits::shortAnswerBytes,
                                                       "1 MiB"},
                                           HostileCase{"PollInChunksWithoutEnd",
                                                       "/listen/notifications",
                                                       RequestMethod::get,
                                                       {Framing::chunks, 0},
                                                       AnswerLimits::shortAnswerBytes,
                                                       "1 MiB"},
                                           HostileCase{"CountWithALengthOfTwoGiB",
                                                       "/users/7/notifications/count",
                                                       RequestMethod::get,
                                                       {Framing::length, 2 * GiB},
                                                       AnswerLimits::shortAnswerBytes,
                                                       "1 MiB"},
                                           HostileCase{"ChatListWithALengthOfTwoGiB",
                                                       "/users/7/conversations",
                                                       RequestMethod::get,
                                                       {Framing::length, 2 * GiB},
                                                       AnswerLimits::listAnswerBytes,
                                                       "32 MiB"},
                                           HostileCase{"MessagePageInChunksWithoutEnd",
                                                       "/conversations/5/messages",
                                                       RequestMethod::get,
                                                       {Framing::chunks, 0},
                                                       AnswerLimits::listAnswerBytes,
                                                       "32 MiB"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A JSON answer of exactly `bytes` bytes.
std::string answerOfSize(size_t bytes) {
    // The fixed parts take 32 and 2 bytes, so an answer of 1048576 bytes gets 1048542 times 'x'. A
    // size below 34 would wrap the unsigned subtraction.
    const std::string opening = R"({"status":{"code":0},"padding":")";
    const std::string closing = R"("})";
    return opening + std::string(bytes - opening.size() - closing.size(), 'x') + closing;
}

// The server would compress these answers for a client that accepted it: this one asks for them
// as they are, so the limit counts the answer's own bytes.
TEST_F(RequestWireTest, AnAnswerOfExactlyTheLimitIsReadAndOneByteMoreIsNot) {
    server->setAnswer(answerOfSize(AnswerLimits::shortAnswerBytes));
    EXPECT_TRUE(sendAndWait(Request(QStringLiteral("/login"), RequestMethod::post)).success());
    // Has to come before the second call, because onlyReceived() expects exactly one request at
    // the server.
    EXPECT_EQ(onlyReceived().header("Accept-Encoding"), "identity");

    // This answer stays set for the list call at the end as well: the same bytes that are too many
    // for /login are fine there, so the limit depends on the call.
    server->setAnswer(answerOfSize(AnswerLimits::shortAnswerBytes + 1));
    EXPECT_THROW(sendAndWait(Request(QStringLiteral("/login"), RequestMethod::post)), AnswerTooLargeError);
    // A list may be larger.
    EXPECT_TRUE(sendAndWait(Request(QStringLiteral("/users/7/conversations"))).success());
}

} // namespace
