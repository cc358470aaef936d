/*
 * Builds the environment and command line for one client process and starts it; the call returns
 * without waiting, so the caller watches `client` for progress or failure.
 */
#include "SignedInClient.h"

#include "ServiceProcess.h"

void startSignedInClient(QProcess &client, const ServiceProcess &service, const QString &stateDir,
                         const QProcessEnvironment &extra) {
    const auto text = [](const std::string &value) { return QString::fromStdString(value); };
    const auto &login = service.demoLogins().at(0);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TAVUNA_PASSWORD", text(login.password));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // Merged last, so a key in `extra` replaces the inherited value and the two set above.
    environment.insert(extra);
    client.setProcessEnvironment(environment);
    client.start(QStringLiteral(TAVUNA_BIN_DIR "/tavuna"),
                 {"--state-dir", stateDir, "--service", text(service.address()), "--ca-cert",
                  text(service.caFile()), "--api-key", text(service.apiKey()), "--user",
                  text(login.username)});
}
