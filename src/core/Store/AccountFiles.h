#pragma once

#include <QString>

// Where an account's files lie: one directory per service and user, named by a hash so that the
// names reveal neither, closed to other local users (0700, every file 0600).
namespace AccountFiles {

QString directoryName(const QString &serviceHost, qint64 userId);
QString cachePath(const QString &directory);
QString outboxPath(const QString &directory);
// Where the copies of an unsent message's files wait.
QString outboxFilesPath(const QString &directory, const QString &localId);

// Makes the file if it is missing and narrows it to 0600. SQLite gives its -wal and -shm files the
// mode of the database file, so creating the file first keeps them private too.
bool preparePrivateFile(const QString &path);

// Moves a damaged database and its -wal and -shm aside (replacing what an earlier damage left
// there), so that a fresh file can take its place and the old one stays for a look.
void moveAside(const QString &path);

// Deletes the directory and everything in it.
bool remove(const QString &directory);

} // namespace AccountFiles
