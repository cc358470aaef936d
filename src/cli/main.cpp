#include <QCommandLineParser>
#include <QCoreApplication>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavuna-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TAVUNA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A headless client of the Tavuna service."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);
    return 0;
}
