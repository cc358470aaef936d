#pragma once

#include "Net/ServiceConfiguration.h"

#include <QProcessEnvironment>
#include <QString>

class QCommandLineParser;

// Reads the service configuration the way every program of the project does: each value from the
// command line, else the environment, else the user's config file (INI).
//
//   --service HOST[:PORT]   TAVUNA_SERVICE   service
//   --api-key KEY           TAVUNA_API_KEY   apiKey
//   --ca-cert FILE          TAVUNA_CA_CERT   caCert
//                                            appId
class ServiceConfigurationLoader {
public:
    // Adds --service, --api-key and --ca-cert to a parser.
    static void addOptions(QCommandLineParser &parser);
    // Resolves the values from a parser that has parsed its arguments. The result may be
    // incomplete; see ServiceConfiguration::validationError.
    static ServiceConfiguration
    resolve(const QCommandLineParser &parser,
            const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
            const QString &configFilePath = defaultConfigFilePath());
    // The config file in the user's config directory (tavuna/tavuna.conf).
    static QString defaultConfigFilePath();
};
