/*
 * Checks that the argument list alone decides which way into the program is taken, and that its
 * printed form hides the API key. The choices are a table of cases run through one parameterized
 * test.
 */
#include "Session/EntryPoint.h"

#include <gtest/gtest.h>

namespace {
struct EntryCase {
    QStringList arguments;
    EntryPoint::Kind kind;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EntryCase; failures then show the arguments.
void PrintTo(const EntryCase &value, std::ostream *out) {
    *out << EntryPoint::describe(value.arguments).toStdString();
}

class EntryPointTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryPointTest, ChoosesTheWayInFromTheArguments) {
    EXPECT_EQ(EntryPoint::choose(GetParam().arguments), GetParam().kind);
}

using Kind = EntryPoint::Kind;
INSTANTIATE_TEST_SUITE_P(
    Arguments, EntryPointTest,
    ::testing::Values(
        EntryCase{{}, Kind::mainWindow}, EntryCase{{"--state-dir", "/tmp/state"}, Kind::mainWindow},
        EntryCase{{"multi_window"}, Kind::nothing}, EntryCase{{"multi_window", "3"}, Kind::nothing},
        EntryCase{{"multi_window", "3", "/tmp/images/a.png"}, Kind::imageViewer},
        // The viewer's arguments are positional: an option there is a path.
        EntryCase{{"multi_window", "3", "--background-check"}, Kind::imageViewer},
        // Only the first argument names the viewer.
        EntryCase{{"3", "multi_window", "/tmp/a.png"}, Kind::mainWindow},
        EntryCase{{"--background-check"}, Kind::backgroundCheck},
        EntryCase{{"--service", "h:1", "--background-check", "--user", "anna"}, Kind::backgroundCheck}));
} // namespace

namespace {
TEST(EntryPointDescription, ShowsTheArgumentsButNeverTheApiKey) {
    const QString key = QStringLiteral("0123456789abcdef0123456789abcdef");
    // Given as two arguments, the option stays readable and the one after it is masked; the joined
    // form below is masked from the equals sign on.
    EXPECT_EQ(EntryPoint::describe({"--service", "h:1", "--api-key", key, "--user", "anna"}),
              QStringLiteral("[--service, h:1, --api-key, ***, --user, anna]"));
    EXPECT_EQ(EntryPoint::describe({"--api-key=" + key}), QStringLiteral("[--api-key=***]"));
}
} // namespace
