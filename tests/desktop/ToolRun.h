/*
 * Runs a program and blocks until it ends, turning a failed start, a crash or a timeout into a
 * test failure while still handing the caller a result.
 */
#pragma once

#include "QtPrinting.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// A command-line tool run to its end: exit code and what it printed on each channel.
struct ToolRun {
    int exitCode = -1;
    QString output;
    QString errors;
};

inline ToolRun runTool(const QString &program, const QStringList &arguments,
                       const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(150000)) << program.toStdString() << " did not stop";
    // QProcess reports NormalExit and code 0 for a program that never started, so the error is
    // checked as well and -1 returned instead.
    const bool finished =
        process.exitStatus() == QProcess::NormalExit && process.error() != QProcess::FailedToStart;
    EXPECT_TRUE(finished) << program.toStdString() << ": " << process.errorString().toStdString();
    return {finished ? process.exitCode() : -1, QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
