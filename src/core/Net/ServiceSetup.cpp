/*
 * Resolves the configuration once and applies it only after validation has passed, so an error
 * return leaves the trusted certificates and the request settings untouched.
 */
#include "Net/ServiceSetup.h"

#include "Net/Request.h"
#include "Net/ServiceConfigurationLoader.h"
#include "Net/TrustedCertificates.h"

QString ServiceSetup::applyFrom(const QCommandLineParser &parser) {
    const ServiceConfiguration configuration = ServiceConfigurationLoader::resolve(parser);
    QString error = configuration.validationError();
    if (!error.isEmpty())
        return error;
    TrustedCertificates::install(configuration);
    Request::configure(configuration);
    Request::setConnectionTimeout();
    return {};
}
