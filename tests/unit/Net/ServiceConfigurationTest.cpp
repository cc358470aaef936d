/*
 * Checks where the service configuration comes from and when it is usable. The loader tests run
 * resolve on a command line, an environment and a settings file that the fixture owns, so nothing
 * set on the machine takes part. Each value is looked up separately, which lets one configuration
 * mix several sources. The validation tests then fill a ServiceConfiguration directly and compare
 * its error text and its URL.
 */
#include "Net/ServiceConfigurationLoader.h"

#include <QCommandLineParser>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ServiceConfigurationLoaderTest : public ::testing::Test {
protected:
    // A new parser for each call keeps options of an earlier call from carrying over. The list
    // starts with a program name because QCommandLineParser takes its first element as that and
    // not as an option. Unlike process, parse reports a bad option by returning false and doesn't
    // end the test program.
    ServiceConfiguration resolve(const QStringList &options) {
        QCommandLineParser parser;
        ServiceConfigurationLoader::addOptions(parser);
        EXPECT_TRUE(parser.parse(QStringList{QStringLiteral("tavuna")} + options))
            << parser.errorText().toStdString();
        return ServiceConfigurationLoader::resolve(parser, environment, configFile());
    }

    QString configFile() const { return dir.filePath(QStringLiteral("tavuna.conf")); }

    // The QSettings object writes its values out when it is destroyed at the end of this method,
    // so the file is complete before resolve reads it.
    void writeConfigFile(std::initializer_list<std::pair<const char *, const char *>> values) {
        QSettings settings(configFile(), QSettings::IniFormat);
        for (const auto &[key, value] : values)
            settings.setValue(QString::fromUtf8(key), QString::fromUtf8(value));
    }

    QTemporaryDir dir;
    // Starts empty and isn't filled from the process, so a variable counts only after a test
    // inserts it.
    QProcessEnvironment environment;
};

TEST_F(ServiceConfigurationLoaderTest, CommandLineWinsOverEnvironmentWhichWinsOverTheFile) {
    writeConfigFile({{"service", "file.example"},
                     {"apiKey", "file-key"},
                     {"caCert", "file-ca.pem"},
                     {"appId", "org.example.chat"}});
    environment.insert(QStringLiteral("TAVUNA_SERVICE"), QStringLiteral("env.example:444"));
    environment.insert(QStringLiteral("TAVUNA_API_KEY"), QStringLiteral("env-key"));

    // One source wins for each value: the address is in all three and comes from the command line,
    // the key is in the environment and the file and comes from the environment, and the remaining
    // two are only in the file.
    const ServiceConfiguration fromAll =
        resolve({QStringLiteral("--service"), QStringLiteral("cli.example:8443")});
    EXPECT_EQ(fromAll.serviceAddress, QStringLiteral("cli.example:8443"));
    EXPECT_EQ(fromAll.apiKey, QStringLiteral("env-key"));
    EXPECT_EQ(fromAll.caCertFile, QStringLiteral("file-ca.pem"));
    EXPECT_EQ(fromAll.applicationId, QStringLiteral("org.example.chat"));
    EXPECT_EQ(fromAll.validationError(), QString());

    // Now the CA file is named in all three sources and the option wins. The address has no option
    // this time, so it falls back to the environment.
    environment.insert(QStringLiteral("TAVUNA_CA_CERT"), QStringLiteral("env-ca.pem"));
    const ServiceConfiguration withOptions =
        resolve({QStringLiteral("--api-key"), QStringLiteral("cli-key"), QStringLiteral("--ca-cert"),
                 QStringLiteral("cli-ca.pem")});
    EXPECT_EQ(withOptions.serviceAddress, QStringLiteral("env.example:444"));
    EXPECT_EQ(withOptions.apiKey, QStringLiteral("cli-key"));
    EXPECT_EQ(withOptions.caCertFile, QStringLiteral("cli-ca.pem"));
}

// The settings file doesn't exist here, as writeConfigFile isn't called, and that has to be
// accepted like an empty one.
TEST_F(ServiceConfigurationLoaderTest, WithoutAnySourceTheDefaultsApply) {
    const ServiceConfiguration configuration = resolve({});
    EXPECT_TRUE(configuration.serviceAddress.isEmpty());
    EXPECT_TRUE(configuration.caCertFile.isEmpty());
    EXPECT_EQ(configuration.applicationId, QString::fromLatin1(ServiceConfiguration::defaultApplicationId));
    EXPECT_EQ(configuration.connectionTimeout, std::chrono::seconds(5));
    EXPECT_EQ(configuration.answerHeadTimeout, std::chrono::seconds(40));
}

struct ValidationCase {
    const char *address;
    const char *apiKey;
    const char *errorPart; // empty when the configuration is complete
    // Kept apart from errorPart because a missing key is an error although the URL can still be
    // built.
    bool addressUsable;
};

void PrintTo(const ValidationCase &value, std::ostream *out) {
    *out << '"' << value.address << "\" key \"" << value.apiKey << '"';
}

class ServiceConfigurationValidationTest : public ::testing::TestWithParam<ValidationCase> {};

TEST_P(ServiceConfigurationValidationTest, NamesWhatIsMissingOrWrong) {
    ServiceConfiguration configuration;
    configuration.serviceAddress = QString::fromUtf8(GetParam().address);
    configuration.apiKey = QString::fromUtf8(GetParam().apiKey);
    const QString error = configuration.validationError();
    const QString expected = QString::fromUtf8(GetParam().errorPart);
    // An empty expectation needs its own branch, since contains is true for an empty text and
    // would let any error pass.
    if (expected.isEmpty())
        EXPECT_EQ(error, QString());
    else
        EXPECT_TRUE(error.contains(expected)) << error.toStdString();
    if (GetParam().addressUsable)
        EXPECT_EQ(configuration.serviceUrl().toString(),
                  QStringLiteral("https://") + configuration.serviceAddress);
    else
        EXPECT_FALSE(configuration.serviceUrl().isValid());
}

// A port has to lie between 1 and 65535, which rules out 0 and 99999. Paths, user names and blanks
// are refused as well, while an IPv6 address is accepted in brackets, which keep its colons apart
// from the one before the port.
INSTANTIATE_TEST_SUITE_P(Values, ServiceConfigurationValidationTest,
                         ::testing::Values(ValidationCase{"api.example", "k", "", true},
                                           ValidationCase{"127.0.0.1:8443", "k", "", true},
                                           ValidationCase{"[::1]:8443", "k", "", true},
                                           ValidationCase{"", "k", "no service host", false},
                                           ValidationCase{"api.example", "", "no API key", true},
                                           ValidationCase{"api.example:99999", "k", "not a host", false},
                                           ValidationCase{"api.example:0", "k", "not a host", false},
                                           ValidationCase{"api.example/v3", "k", "not a host", false},
                                           ValidationCase{"user@api.example", "k", "not a host", false},
                                           ValidationCase{"api example", "k", "not a host", false}));

} // namespace
