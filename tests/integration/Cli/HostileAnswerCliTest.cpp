// tavuna-cli against a service that answers with far more than any real answer: the read stops at
// the route's limit, the command fails with a clear error, the process stays small, and the next
// run against a sound answer works.
#include "ClientConnection.h"
#include "PeakMemory.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <iostream>

namespace {

constexpr std::uint64_t MiB = 1024 * 1024;
const std::string soundLogin = R"({"status":{"code":0},"login":{"sid":"S1","user":{"id":7}}})";
const std::string soundMessages = R"({"status":{"code":0},"messages":[],"usersLastOnline":[]})";

struct HostileCase {
    const char *name;
    QStringList command;
    std::string path; // the call that gets the huge answer
    TestHttpsServer::HugeAnswer answer;
    std::string soundAnswer; // what the same call gets on the next run
    qint64 limitMiB;         // the route's answer limit
};

void PrintTo(const HostileCase &value, std::ostream *out) {
    *out << value.name;
}

class HostileAnswerCliTest : public ::testing::TestWithParam<HostileCase> {
protected:
    struct Run {
        int exitCode = -1;
        QByteArray errors;
    };

    Run run(const QStringList &command) const {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVUNA_PASSWORD"), QStringLiteral("secret"));
        process.setProcessEnvironment(environment);
        process.setProgram(QStringLiteral(TAVUNA_BIN_DIR "/tavuna-cli"));
        process.setArguments(QStringList{QStringLiteral("--service"), server.address(),
                                         QStringLiteral("--ca-cert"), certificates.caFile(),
                                         QStringLiteral("--api-key"), testApiKey, QStringLiteral("--user"),
                                         QStringLiteral("ada")} +
                             command);
        process.start();
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tavuna-cli did not end within a minute";
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardError()};
    }

    TestCertificates certificates;
    TestHttpsServer server{certificates.serverCertFile(), certificates.serverKeyFile()};
};

TEST_P(HostileAnswerCliTest, EndsWithAClearErrorInBoundedMemoryAndTheNextRunWorks) {
    const HostileCase &hostile = GetParam();
    server.setAnswer(soundLogin);
    server.setHugeAnswer(hostile.path, hostile.answer);

    const Run refused = run(hostile.command);
    const qint64 peakMiB = PeakMemory::largestWaitedChildMiB();
    std::cout << "tavuna-cli peak resident memory: " << peakMiB << " MiB\n";

    EXPECT_EQ(refused.exitCode, 5) << refused.errors.toStdString();
    const QByteArray clearError = "answer too large: " + QByteArray::fromStdString(hostile.path).mid(3);
    EXPECT_TRUE(refused.errors.contains(clearError)) << refused.errors.toStdString();
    // The log names the call's path, never its query or the bytes that came.
    EXPECT_FALSE(refused.errors.contains("markupMode")) << refused.errors.toStdString();
    EXPECT_FALSE(refused.errors.contains("xxxx")) << refused.errors.toStdString();
    // The process's own floor, the answer up to its limit twice over (Qt's buffer and the reply's),
    // and room for the copy a parse would make.
    EXPECT_LT(peakMiB, 80 + 3 * hostile.limitMiB);

    server.clearHugeAnswer(hostile.path);
    server.setAnswer(hostile.soundAnswer);
    server.queueAnswer("/v3/login", soundLogin);
    const Run next = run(hostile.command);
    EXPECT_EQ(next.exitCode, 0) << next.errors.toStdString();
}

using Framing = TestHttpsServer::HugeAnswer::Framing;

INSTANTIATE_TEST_SUITE_P(
    Answers, HostileAnswerCliTest,
    ::testing::Values(
        HostileCase{
            "LoginWithALengthOfTwoGiB", {"login"}, "/v3/login", {Framing::length, 2048 * MiB}, soundLogin, 1},
        HostileCase{"LoginInChunksWithoutEnd", {"login"}, "/v3/login", {Framing::chunks, 0}, soundLogin, 1},
        HostileCase{"LoginCompressedInChunksWithoutEnd",
                    {"login"},
                    "/v3/login",
                    {Framing::chunks, 0, true},
                    soundLogin,
                    1},
        HostileCase{"MessagePageInChunksWithoutEnd",
                    {"messages", "5"},
                    "/v3/conversations/5/messages",
                    {Framing::chunks, 0},
                    soundMessages,
                    32}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
