/*
 * Builds the service's configuration from the command line, the process environment and an INI
 * file, looked up in that order for each setting. The options must be registered with addOptions()
 * and the parser must have parsed the arguments before resolve() runs. Nothing is validated here:
 * a setting found nowhere stays empty, or keeps its default where it has one.
 */
#include "Net/ServiceConfigurationLoader.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

const QString serviceOption = QStringLiteral("service");
const QString apiKeyOption = QStringLiteral("api-key");
const QString caCertOption = QStringLiteral("ca-cert");

// Holds the parser and the environment by reference, so both must outlive it; resolve() keeps it
// as a local.
class ValueSources {
public:
    ValueSources(const QCommandLineParser &parser, const QProcessEnvironment &environment,
                 const QString &configFilePath)
        : _parser(parser)
        , _environment(environment)
        , _configFile(configFilePath, QSettings::IniFormat) {}

    // The first non-empty value of the option, the environment variable and the config key.
    QString value(const QString &option, const QString &variable, const QString &configKey) const {
        // An option that was given ends the search, even when its value is empty. An empty option
        // name skips this step.
        if (!option.isEmpty() && _parser.isSet(option))
            return _parser.value(option);
        // A variable set to empty text counts as unset, so the config file still gets its turn.
        if (!variable.isEmpty()) {
            QString fromEnvironment = _environment.value(variable);
            if (!fromEnvironment.isEmpty())
                return fromEnvironment;
        }
        // A missing file or key gives an empty string, not an error.
        return _configFile.value(configKey).toString();
    }

private:
    const QCommandLineParser &_parser;
    const QProcessEnvironment &_environment;
    const QSettings _configFile;
};

} // namespace

void ServiceConfigurationLoader::addOptions(QCommandLineParser &parser) {
    parser.addOption(QCommandLineOption(serviceOption,
                                        QStringLiteral("The service host, with an optional port."),
                                        QStringLiteral("HOST[:PORT]")));
    parser.addOption(QCommandLineOption(apiKeyOption, QStringLiteral("The API key of the service."),
                                        QStringLiteral("KEY")));
    parser.addOption(QCommandLineOption(
        caCertOption, QStringLiteral("An extra trusted CA certificate (PEM) for the service."),
        QStringLiteral("FILE")));
}

ServiceConfiguration ServiceConfigurationLoader::resolve(const QCommandLineParser &parser,
                                                         const QProcessEnvironment &environment,
                                                         const QString &configFilePath) {
    const ValueSources sources(parser, environment, configFilePath);
    ServiceConfiguration configuration;
    // With no option, TAVUNA_SERVICE=" host:8443 " and service=other in the file, this yields
    // "host:8443".
    configuration.serviceAddress =
        sources.value(serviceOption, QStringLiteral("TAVUNA_SERVICE"), QStringLiteral("service")).trimmed();
    configuration.apiKey =
        sources.value(apiKeyOption, QStringLiteral("TAVUNA_API_KEY"), QStringLiteral("apiKey")).trimmed();
    // Not trimmed, unlike the others: spaces may belong to a file name.
    configuration.caCertFile =
        sources.value(caCertOption, QStringLiteral("TAVUNA_CA_CERT"), QStringLiteral("caCert"));
    // Empty names leave the config file as the only source; without a value there, the built-in id
    // stays.
    const QString applicationId = sources.value({}, {}, QStringLiteral("appId")).trimmed();
    if (!applicationId.isEmpty())
        configuration.applicationId = applicationId;
    return configuration;
}

QString ServiceConfigurationLoader::defaultConfigFilePath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/tavuna/tavuna.conf");
}
