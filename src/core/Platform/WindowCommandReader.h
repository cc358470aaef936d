#pragma once

#include "Platform/WindowCommand.h"

#include <QByteArray>
#include <QObject>

class QSocketNotifier;

// The window side of a window process: reads the commands of the program that opened it from a
// file descriptor (standard input) as they arrive. A line that is no command is logged and skipped;
// at the end of the input (or when nobody opened this window through a launcher) nothing more comes.
class WindowCommandReader : public QObject {
    Q_OBJECT

public:
    explicit WindowCommandReader(int fileDescriptor, QObject *parent = nullptr);

signals:
    void titleRequested(const QString &title);
    void showRequested();
    void closeRequested();

private:
    void readAvailable();
    void handleLine(const QByteArray &line);

    int _fileDescriptor;
    QSocketNotifier *_notifier;
    QByteArray _pending;
};
