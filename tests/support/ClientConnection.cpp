#include "ClientConnection.h"

#include "Net/Request.h"
#include "Net/RequestsOnTheirWay.h"
#include "Net/ServiceConfiguration.h"
#include "Net/TrustedCertificates.h"
#include "ServiceProcess.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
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
    EXPECT_TRUE(endRequestsOnTheirWay(std::chrono::seconds(5)));
    // Closing the connections stops the manager's network thread and waits for it. That thread
    // hands a finished TLS handshake to its reply by a call this thread has to run, and blocks
    // until it has: a reply just aborted, its deletion still queued, would keep both threads
    // waiting until the manager gave up on its thread, which then ends only when the process
    // does, racing its static destructors. Deleting the ended replies first releases that call.
    for (const QPointer<QNetworkReply> reply :
         QCoreApplication::instance()->findChildren<QNetworkReply *>()) {
        if (reply)
            QCoreApplication::sendPostedEvents(reply, QEvent::DeferredDelete);
    }
    Request::networkAccessManager().clearConnectionCache();
}
