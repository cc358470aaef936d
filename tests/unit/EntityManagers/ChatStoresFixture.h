#pragma once

#include "../Entities/EntityFixtures.h"
#include "ClientConnection.h"

#include "AwaitTask.h"
#include "EventBus/NotifierManager.h"
#include "Net/Request.h"
#include "Net/TrustedCertificates.h"
#include "TestCertificates.h"
#include "TestHttpsServer.h"

#include <QJsonDocument>
#include <QUrl>
#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using SentParams = std::vector<std::pair<std::string, std::string>>;

// The parameters of a recorded request in the order sent, decoded: the query of a GET or DELETE,
// the form body of a POST or PUT. A key sent without "=" reads as an empty value.
inline SentParams sentParams(const TestHttpsServer::ReceivedRequest &request) {
    std::string encoded = request.body;
    if (request.method == "GET" || request.method == "DELETE") {
        const auto question = request.target.find('?');
        encoded = question == std::string::npos ? std::string() : request.target.substr(question + 1);
    }
    const auto decode = [](std::string text) {
        std::replace(text.begin(), text.end(), '+', ' ');
        return QUrl::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
    };
    SentParams params;
    std::size_t start = 0;
    while (start < encoded.size()) {
        std::size_t end = encoded.find('&', start);
        if (end == std::string::npos) {
            end = encoded.size();
        }
        const std::string pair = encoded.substr(start, end - start);
        if (!pair.empty()) {
            const auto equals = pair.find('=');
            params.emplace_back(decode(pair.substr(0, equals)), equals == std::string::npos
                                                                    ? std::string()
                                                                    : decode(pair.substr(equals + 1)));
        }
        start = end + 1;
    }
    return params;
}

// Records the order in which events of the bus were published.
class PublishedEvents {
public:
    explicit PublishedEvents(std::vector<NotifierEvent> events) {
        for (NotifierEvent event : events) {
            auto callback = makeNotifierCallback([this, event] { _published.push_back(event); });
            NotifierManager::defaultManager().addListener(event, callback);
            _registrations.emplace_back(event, callback);
        }
    }
    ~PublishedEvents() {
        for (const auto &[event, callback] : _registrations) {
            NotifierManager::defaultManager().removeListener(event, callback);
        }
    }
    PublishedEvents(const PublishedEvents &) = delete;
    PublishedEvents &operator=(const PublishedEvents &) = delete;

    const std::vector<NotifierEvent> &published() const { return _published; }
    long count(NotifierEvent event) const { return std::count(_published.begin(), _published.end(), event); }

private:
    std::vector<std::pair<NotifierEvent, NotifierCallback>> _registrations;
    std::vector<NotifierEvent> _published;
};

inline std::string fixtureText(const QString &name) {
    return QJsonDocument(loadEntityFixture(name)).toJson(QJsonDocument::Compact).toStdString();
}

inline std::string answerWith(const char *keyAndValue) {
    return std::string(R"({"status":{"code":0},"requestTimestamp":1765800300,)") + keyAndValue + "}";
}

// Alice signed in, and a loopback HTTPS service that records what the stores send and answers
// what each test tells it.
class ChatStoresTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        server =
            std::make_unique<TestHttpsServer>(certificates.serverCertFile(), certificates.serverKeyFile());
        connectClientTo(server->address(), testApiKey, certificates.caFile());
    }

    void TearDown() override { disconnectClient(); }

    // The one request the test expects to have been sent.
    TestHttpsServer::ReceivedRequest onlyReceived() const {
        const auto received = server->received();
        EXPECT_EQ(received.size(), 1u);
        return received.empty() ? TestHttpsServer::ReceivedRequest{} : received.back();
    }

    TestCertificates certificates;
    std::unique_ptr<TestHttpsServer> server;
};
