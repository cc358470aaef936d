#include "Net/ServiceConfigurationLoader.h"
#include "Net/ServiceSetup.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QtQml/QQmlExtensionPlugin>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(TavunaPlugin)

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("tavuna"));
    QGuiApplication::setApplicationVersion(QStringLiteral(TAVUNA_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    ServiceConfigurationLoader::addOptions(parser);
    // Where the client keeps its local state; accepted now so that scripts can pass it already.
    parser.addOption(QCommandLineOption(
        QStringLiteral("state-dir"), QStringLiteral("The client's state directory."), QStringLiteral("DIR")));
    parser.process(app);
    if (const QString error = ServiceSetup::applyFrom(parser); !error.isEmpty()) {
        std::fprintf(stderr, "tavuna: %s\n", qPrintable(error));
        return 2;
    }

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Tavuna/qml/Main.qml")));
    return app.exec();
}
