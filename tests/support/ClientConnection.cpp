/*
 * Sets up the process-wide client for one service and winds it down after a test. Both connect
 * overloads end in the same set-up, which installs the certificates before the requests are
 * configured.
 */
#include "ClientConnection.h"

#include "Net/Request.h"
#include "Net/RequestsOnTheirWay.h"
#include "Net/ServiceConfiguration.h"
#include "Net/TrustedCertificates.h"
#include "ServiceProcess.h"

#include <QNetworkAccessManager>
#include <gtest/gtest.h>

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

void disconnectClient() {
    // Waits at most five seconds; a failure is recorded, and the connections are still closed.
    EXPECT_TRUE(endRequestsOnTheirWay(std::chrono::seconds(5)));
    Request::networkAccessManager().clearConnectionCache();
}
