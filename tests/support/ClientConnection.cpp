#include "ClientConnection.h"

#include "Net/Request.h"
#include "Net/ServiceConfiguration.h"
#include "Net/TrustedCertificates.h"
#include "ServiceProcess.h"

void connectClientTo(const QString &address, const QString &apiKey, const QString &caFile) {
    ServiceConfiguration configuration;
    configuration.serviceAddress = address;
    configuration.apiKey = apiKey;
    configuration.caCertFile = caFile;
    TrustedCertificates::install(configuration);
    Request::configure(configuration);
    Request::setConnectionTimeout();
}

void connectClientTo(const ServiceProcess &service) {
    connectClientTo(QString::fromStdString(service.address()), QString::fromStdString(service.apiKey()),
                    QString::fromStdString(service.caFile()));
}
