#pragma once

#include <QString>
#include <string>

class ServiceProcess;

// Points this process's client at a service: its address, its API key and the CA that issued its
// certificate, with the product's own trust and timeout set-up.
void connectClientTo(const QString &address, const QString &apiKey, const QString &caFile);
void connectClientTo(const ServiceProcess &service);

// The key the tests' own loopback servers expect.
inline const QString testApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
