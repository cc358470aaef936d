#include "ClientConnection.h"

#include "Net/Request.h"
#include "Net/ServiceConfiguration.h"
#include "Net/TrustedCertificates.h"
#include "ServiceProcess.h"

#include <QCoreApplication>
#include <QNetworkReply>
#include <QTest>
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
    // Every network manager of the client (the API's, the download cache's) is a child of the
    // application object, and so is each of their replies.
    const auto replies = [] { return QCoreApplication::instance()->findChildren<QNetworkReply *>(); };
    // A cancelled request's coroutine may start another (a retry, the next step): those end too.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            bool anyRunning = false;
            for (QNetworkReply *reply : replies()) {
                anyRunning = anyRunning || reply->isRunning();
                reply->abort();
            }
            return !anyRunning;
        },
        5000));
    QCoreApplication::processEvents();
    Request::networkAccessManager().clearConnectionCache();
}
