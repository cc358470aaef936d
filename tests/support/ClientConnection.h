#pragma once

#include <QString>
#include <string>

class ServiceProcess;

// Points this process's client at a service: its address, its API key and the CA that issued its
// certificate, with the product's own trust and timeout set-up.
void connectClientTo(const QString &address, const QString &apiKey, const QString &caFile);
void connectClientTo(const ServiceProcess &service);

// The end of a test's use of the client: every request still on its way is cancelled and its
// coroutine let finish while the test's objects still exist (a request suspended when the process
// exits would never be cleaned up), the ended replies are deleted, then the open connections are
// closed.
void disconnectClient();

// The key the tests' own loopback servers expect.
inline const QString testApiKey = QStringLiteral("0123456789abcdef0123456789abcdef");
