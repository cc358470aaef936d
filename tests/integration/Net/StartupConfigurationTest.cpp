/*
 * Starts the built programs as separate processes in an unconfigured environment and checks their
 * exit codes and error messages. Each StartCase is one run: --version and --help must work without
 * any configuration, while a command that needs the service must stop with code 2 and name what is
 * missing or malformed.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct StartCase {
    const char *program;
    QStringList arguments;
    int exitCode;
    const char *errorPart; // empty: nothing on standard error is expected
};

// GoogleTest finds this by argument-dependent lookup and names a failing case by its command line,
// so it has to stay in the namespace of StartCase.
void PrintTo(const StartCase &value, std::ostream *out) {
    *out << value.program << ' ' << value.arguments.join(QLatin1Char(' ')).toStdString();
}

class StartupConfigurationTest : public ::testing::TestWithParam<StartCase> {};

// The programs run with an empty config directory and without TAVUNA_* variables, as on a machine
// where nothing is configured yet.
TEST_P(StartupConfigurationTest, NeedsHostAndKeyOnlyToTalkToTheService) {
    const QTemporaryDir configHome;
    // Starts from the real environment, since the programs may need other variables of it, and
    // takes out only what would configure them.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"TAVUNA_SERVICE", "TAVUNA_API_KEY", "TAVUNA_CA_CERT"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome.path());
    // Lets the graphical program start on a machine without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVUNA_BIN_DIR "/") + QString::fromLatin1(GetParam().program),
                  GetParam().arguments);
    // Also false when the program could not be started at all. The limit keeps a program that goes
    // on running from blocking the tests.
    ASSERT_TRUE(process.waitForFinished(30000)) << "the program did not stop";
    // The exit code means something only after a normal exit, so a crash is told apart first.
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), GetParam().exitCode);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    if (*GetParam().errorPart) {
        EXPECT_TRUE(errors.contains(QString::fromUtf8(GetParam().errorPart))) << errors.toStdString();
    }
}

// The cases with code 2 go one step further each time. Without host and key the host is reported
// first; with a host the key is missed; with both, "notaport" fails as a port. The last case shows
// that the graphical program stops in the same way.
INSTANTIATE_TEST_SUITE_P(
    Programs, StartupConfigurationTest,
    ::testing::Values(StartCase{"tavuna-cli", {QStringLiteral("--version")}, 0, ""},
                      StartCase{"tavuna-cli", {QStringLiteral("--help")}, 0, ""},
                      StartCase{"tavuna-cli",
                                {QStringLiteral("--user"), QStringLiteral("anna"), QStringLiteral("chats")},
                                2,
                                "no service host given"},
                      StartCase{"tavuna-cli",
                                {QStringLiteral("--service"), QStringLiteral("127.0.0.1:8443"),
                                 QStringLiteral("--user"), QStringLiteral("anna"), QStringLiteral("chats")},
                                2,
                                "no API key given"},
                      StartCase{"tavuna-cli",
                                {QStringLiteral("--service"), QStringLiteral("host:notaport"),
                                 QStringLiteral("--api-key"), QStringLiteral("k"), QStringLiteral("--user"),
                                 QStringLiteral("anna"), QStringLiteral("chats")},
                                2,
                                "is not a host with an optional port"},
                      StartCase{"tavuna",
                                {QStringLiteral("--state-dir"), QStringLiteral("unused")},
                                2,
                                "tavuna: no service host given"}));

} // namespace
