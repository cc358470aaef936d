#pragma once

#include "AwaitTask.h"
#include "ClientConnection.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"

#include <gtest/gtest.h>
#include <memory>

inline Response sendAndWait(const Request &request) {
    return awaitTask(request.send());
}

// A loopback HTTPS server whose certificate the client trusts through the configuration's CA file,
// as it trusts the local service.
class RequestWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        server =
            std::make_unique<TestHttpsServer>(certificates.serverCertFile(), certificates.serverKeyFile());
        configuration.serviceAddress = server->address();
        configuration.apiKey = testApiKey;
        configuration.caCertFile = certificates.caFile();
        TrustedCertificates::install(configuration);
        apply();
    }

    void TearDown() override {
        // Closing the client's kept-alive connections lets the server stop without waiting for them.
        disconnectClient();
    }

    void apply() {
        Request::configure(configuration);
        Request::setConnectionTimeout();
    }

    TestHttpsServer::ReceivedRequest onlyReceived() const {
        const auto received = server->received();
        EXPECT_EQ(received.size(), 1u);
        return received.empty() ? TestHttpsServer::ReceivedRequest{} : received.front();
    }

    TestCertificates certificates;
    std::unique_ptr<TestHttpsServer> server;
    ServiceConfiguration configuration;
};
