#pragma once

#include <QString>
#include <QStringList>

// What every installation holds below its prefix, as paths relative to it.
namespace InstalledTree {
inline const QString desktopEntry = QStringLiteral("share/applications/app.tavuna.desktop.desktop");
inline const QString metainfo = QStringLiteral("share/metainfo/app.tavuna.desktop.metainfo.xml");
inline const QString serviceUnit = QStringLiteral("lib/systemd/user/tavuna-background-check.service");
inline const QString timerUnit = QStringLiteral("lib/systemd/user/tavuna-background-check.timer");
inline const QString copyright = QStringLiteral("share/doc/tavuna/copyright");
inline const QString changelog = QStringLiteral("share/doc/tavuna/changelog.gz");
// The manual page of a program, as installed.
inline QString manualPage(const QString &program) {
    return QStringLiteral("share/man/man1/%1.1.gz").arg(program);
}

inline QStringList files() {
    return {QStringLiteral("bin/tavuna"),
            QStringLiteral("bin/tavuna-cli"),
            desktopEntry,
            metainfo,
            QStringLiteral("share/icons/hicolor/48x48/apps/app.tavuna.desktop.png"),
            QStringLiteral("share/icons/hicolor/128x128/apps/app.tavuna.desktop.png"),
            QStringLiteral("share/icons/hicolor/256x256/apps/app.tavuna.desktop.png"),
            QStringLiteral("share/icons/hicolor/scalable/apps/app.tavuna.desktop.svg"),
            serviceUnit,
            timerUnit,
            copyright,
            changelog,
            manualPage(QStringLiteral("tavuna")),
            manualPage(QStringLiteral("tavuna-cli"))};
}

// Every regular file below a directory, relative to it, sorted.
QStringList filesBelow(const QString &directory);
// The value of a key in a key file (a launcher entry or a systemd unit); empty when absent.
QString keyFileValue(const QString &path, const QString &key);
} // namespace InstalledTree
