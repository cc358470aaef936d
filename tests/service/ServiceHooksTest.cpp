#include "ServiceFixture.h"

#include <sys/wait.h>

namespace {

using ServiceHooksTest = ServiceFixture;

TEST_F(ServiceHooksTest, FaultsHitTheChosenCallsOnce) {
    const std::string path = own("/notifications/count");
    const ParamList params = {{"status", "0"}};

    ASSERT_EQ(client.hook("fault", {{"kind", "malformed-json"}, {"path", "/v3" + path}}).code(), 0);
    auto answer = client.get(path, params, me.sid);
    EXPECT_EQ(answer.httpStatus, 200);
    EXPECT_TRUE(answer.json.is_null()) << "not JSON: " << answer.body;
    EXPECT_EQ(client.get(path, params, me.sid).code(), 0) << "used up after one answer";

    ASSERT_EQ(client.hook("fault", {{"kind", "non-utf8"}, {"path", "/v3" + path}}).code(), 0);
    answer = client.get(path, params, me.sid);
    EXPECT_NE(answer.body.find('\xff'), std::string::npos);

    ASSERT_EQ(client.hook("fault", {{"kind", "refuse"}, {"path", "/v3" + path}}).code(), 0);
    answer = client.get(path, params, me.sid);
    EXPECT_EQ(answer.httpStatus, 400);
    EXPECT_EQ(answer.code(), 1100);

    ASSERT_EQ(client.hook("fault", {{"kind", "drop"}, {"path", "/v3" + path}}).code(), 0);
    EXPECT_EQ(client.get(path, params, me.sid).httpStatus, 0) << "no answer at all";

    ASSERT_EQ(client.hook("fault", {{"kind", "delay"}, {"ms", "300"}, {"path", "/v3" + path}, {"count", "2"}})
                  .code(),
              0);
    EXPECT_EQ(client.get(path, params, me.sid).code(), 0) << "a delayed answer is still the real one";
    // Other calls are not touched.
    EXPECT_EQ(client.get("/users", {{"search", "a"}}, me.sid).code(), 0);
    EXPECT_EQ(client.hook("clear-faults").code(), 0);
    EXPECT_EQ(client.hook("fault", {{"kind", "explode"}}).code(), 1100);
}

TEST_F(ServiceHooksTest, HookCallsNeedTheApiKey) {
    auto headers = client.standardHeaders();
    headers.erase("X-TV-API-KEY");
    httplib::SSLClient raw(service.host(), service.port());
    raw.set_ca_cert_path(service.caFile().c_str());
    raw.enable_server_certificate_verification(true);
    const auto result = raw.Post("/_test/expire-sessions", headers, "", "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 403);
    EXPECT_EQ(client.get(own("/events"), {}, me.sid).code(), 0) << "sessions are still alive";
}

TEST(ServiceHooksOffTest, HooksAreAbsentUnlessSwitchedOn) {
    ServiceProcess service{{"--seed", "demo"}};
    ServiceClient client{service};
    EXPECT_EQ(client.hook("expire-sessions").httpStatus, 404);
}

TEST(ServiceHooksOffTest, HooksAreRefusedOffLoopback) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        execl(TAVUNA_BIN_DIR "/tavuna-service", "tavuna-service", "--db", "/dev/null", "--cert", "x", "--key",
              "y", "--api-key", "k", "--listen", "0.0.0.0", "--test-hooks", static_cast<char *>(nullptr));
        // Reached only if execl fails; 127 differs from the 2 expected below, so a missing binary
        // cannot pass as a refusal.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}

} // namespace
