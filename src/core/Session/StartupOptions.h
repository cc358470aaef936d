#pragma once

#include <QProcessEnvironment>
#include <QString>

class QCommandLineParser;

// The options of a run of the client beyond the service configuration:
//
//   --state-dir DIR       the preference store as DIR/settings.ini, the download cache and the
//                         accounts' local stores below DIR instead of the user's directories
//   --user NAME           sign in as NAME for this run only, with the password in TAVUNA_PASSWORD;
//                         neither is ever stored
//   --background-check    one check for news without a window
class StartupOptions {
public:
    static inline const QString passwordVariable = QStringLiteral("TAVUNA_PASSWORD");

    static void addOptions(QCommandLineParser &parser);
    // Puts the options of a parsed command line into effect. Returns why they cannot be used, or
    // an empty text.
    static QString apply(const QCommandLineParser &parser,
                         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());
};
