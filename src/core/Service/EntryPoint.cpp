/*
 * Chooses what this start runs: the image viewer argument counts only in first place and needs two
 * more after it, while the background check option may stand anywhere.
 */
#include "Service/EntryPoint.h"

EntryPoint::Kind EntryPoint::choose(const QStringList &arguments) {
    if (!arguments.isEmpty() && arguments.first() == imageViewerArgument)
        return arguments.size() < 3 ? Kind::nothing : Kind::imageViewer;
    const QString backgroundCheck = QStringLiteral("--") + backgroundCheckOption;
    if (arguments.contains(backgroundCheck))
        return Kind::backgroundCheck;
    return Kind::mainWindow;
}

QString EntryPoint::describe(const QStringList &arguments) {
    return QLatin1Char('[') + arguments.join(QStringLiteral(", ")) + QLatin1Char(']');
}
