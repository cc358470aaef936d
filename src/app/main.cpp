#include "Logging/LogCategories.h"
#include "ProgramEntries.h"

#include "Session/EntryPoint.h"

#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(TavunaPlugin)

int main(int argc, char *argv[]) {
    usePlainLogLines();
    QStringList arguments;
    for (int index = 1; index < argc; ++index)
        arguments.append(QString::fromLocal8Bit(argv[index]));
    qCDebug(lcSession).noquote() << "arguments:" << EntryPoint::describe(arguments);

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
