#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

class ServiceProcess;

// Starts the real program signed in to the service as its first demo user for this run only
// (`--user`, the password in the environment), offscreen, with its state in `stateDir`. `extra`
// adds to the environment it gets.
void startSignedInClient(QProcess &client, const ServiceProcess &service, const QString &stateDir,
                         const QProcessEnvironment &extra = {});
