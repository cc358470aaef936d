#include "ProgramEntries.h"

#include "Session/EntryPoint.h"

#include <QDebug>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(TavunaPlugin)

int main(int argc, char *argv[]) {
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    qDebug().noquote() << "arguments:" << EntryPoint::describe(arguments);

    switch (EntryPoint::choose(arguments)) {
    case EntryPoint::Kind::nothing:
        return 0;
    case EntryPoint::Kind::imageViewer:
        return runImageViewer(argc, argv, arguments);
    case EntryPoint::Kind::backgroundCheck:
        return runBackgroundCheck(argc, argv);
    case EntryPoint::Kind::mainWindow:
        break;
    }
    return runMainWindow(argc, argv);
}
