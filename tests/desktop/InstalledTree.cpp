/*
 * Lists the files of an installed directory tree and reads single values from key files, going to
 * the disk on each call.
 */
#include "InstalledTree.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

QStringList InstalledTree::filesBelow(const QString &directory) {
    QStringList found;
    QDirIterator it(directory, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir(directory).relativeFilePath(it.next()));
    found.sort();
    return found;
}

QString InstalledTree::keyFileValue(const QString &path, const QString &key) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // With the '=' included, asking for Exec does not match a line such as ExecStart=/usr/bin/x.
    const QString prefix = key + QLatin1Char('=');
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}
