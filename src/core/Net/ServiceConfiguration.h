#pragma once

#include <QString>
#include <QUrl>
#include <chrono>

// Where the service is and how to reach it. Nothing secret is compiled in: the API key always
// comes from the command line, the environment or the user's config file.
struct ServiceConfiguration {
    static constexpr auto defaultApplicationId = "app.tavuna.desktop";

    QString serviceAddress; // HOST or HOST:PORT; an IPv6 host in brackets
    QString apiKey;         // sent with every request
    QString applicationId = QString::fromLatin1(defaultApplicationId);
    QString caCertFile; // an extra trusted CA certificate (PEM), optional
    std::chrono::milliseconds connectionTimeout{5000};
    std::chrono::milliseconds answerHeadTimeout{40000};

    // What keeps this configuration from being used, in words for the person starting the
    // program; empty when it is complete.
    QString validationError() const;
    // "https://" and the service address; invalid when the address is not a host with an
    // optional port.
    QUrl serviceUrl() const;
};
