// The programs answer questions about themselves where no window system is reachable (a terminal over
// ssh, a package check): help, the version and a wrong command line are printed and the process ends
// normally, never by an abort of the window system's connection.
#include "ToolRun.h"

namespace {
QProcessEnvironment withoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "TAVUNA_EXIT_AFTER_FIRST_FRAME"})
        environment.remove(name);
    return environment;
}

struct Question {
    const char *program;
    QStringList arguments;
    int exitCode;
    // Text the answer holds, on standard output or standard error.
    const char *answerHolds;
};

void PrintTo(const Question &question, std::ostream *out) {
    *out << question.program << ' ' << question.arguments.join(' ').toStdString();
}

class CommandLineWithoutDisplayTest : public ::testing::TestWithParam<Question> {};
} // namespace

TEST_P(CommandLineWithoutDisplayTest, AnswersAndEnds) {
    const Question &question = GetParam();
    const ToolRun run =
        runTool(QStringLiteral(TAVUNA_BIN_DIR "/") + question.program, question.arguments, withoutDisplay());
    EXPECT_EQ(run.exitCode, question.exitCode) << run.errors.toStdString();
    EXPECT_TRUE((run.output + run.errors).contains(QString::fromUtf8(question.answerHolds)))
        << run.output.toStdString() << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("display")) << run.errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Questions, CommandLineWithoutDisplayTest,
    ::testing::Values(Question{"tavuna", {"--version"}, 0, "tavuna " TAVUNA_VERSION},
                      Question{"tavuna", {"-v"}, 0, "tavuna " TAVUNA_VERSION},
                      Question{"tavuna", {"--help"}, 0, "--screenshot <DIR>"},
                      Question{"tavuna", {"-h"}, 0, "--renderer <software|gl>"},
                      Question{"tavuna", {"--help-all"}, 0, "--screenshot <DIR>"},
                      // The toolkit's own options are not the program's to refuse.
                      Question{"tavuna", {"-platform", "xcb", "--help"}, 0, "--screenshot <DIR>"},
                      Question{"tavuna", {"--reverse", "--version"}, 0, "tavuna " TAVUNA_VERSION},
                      Question{"tavuna", {"--no-such-option"}, 2, "Unknown option 'no-such-option'"},
                      Question{"tavuna", {"--renderer"}, 2, "Missing value after '--renderer'"},
                      Question{"tavuna-cli", {"--version"}, 0, "tavuna-cli " TAVUNA_VERSION},
                      Question{"tavuna-cli", {"--help"}, 0, "Usage:"}));
