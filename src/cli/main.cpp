#include "Net/ServiceConfigurationLoader.h"
#include "Net/ServiceSetup.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavuna-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVUNA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A headless client of the Tavuna service."));
    parser.addHelpOption();
    parser.addVersionOption();
    ServiceConfigurationLoader::addOptions(parser);
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("What to do."));
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty()) {
        parser.showHelp(1);
    }
    // Every command talks to the service, so the configuration must be complete before any runs.
    if (const QString error = ServiceSetup::applyFrom(parser); !error.isEmpty()) {
        std::fprintf(stderr, "tavuna-cli: %s\n", qPrintable(error));
        return 2;
    }
    std::fprintf(stderr, "tavuna-cli: unknown command \"%s\"\n", qPrintable(arguments.first()));
    return 2;
}
