/*
 * Runs the command-line client as a child process and turns its exit code and JSON lines into a
 * value that tests can compare. A call to run() builds the environment and arguments, starts the
 * process, waits for it and hands it to resultOf(). Tests that must watch, kill or misdirect the
 * process use prepare() and resultOf() with a QProcess of their own. The password travels in the
 * environment, not among the arguments.
 */
#pragma once

#include "ServiceProcess.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Runs build/bin/tavuna-cli against a test service, as the given user.
class CliRunner {
public:
    struct Result {
        int exitCode = -1;
        QList<QJsonObject> lines; // standard output, one object per line
        QByteArray output;
        QByteArray errors;
    };

    // Keeps a reference to the service, which must outlive the runner.
    CliRunner(const ServiceProcess &service, QString user, QString password)
        : _service(service)
        , _user(std::move(user))
        , _password(std::move(password)) {}

    static QString program() { return QStringLiteral(TAVUNA_BIN_DIR "/tavuna-cli"); }

    // Options come before the command, so extraOptions of "--set a=0" with the command "chats"
    // ends in "--set a=0 chats".
    QStringList arguments(const QStringList &command, const QStringList &extraOptions = {}) const {
        return QStringList{QStringLiteral("--service"), QString::fromStdString(_service.address()),
                           QStringLiteral("--ca-cert"), QString::fromStdString(_service.caFile()),
                           QStringLiteral("--api-key"), QString::fromStdString(_service.apiKey()),
                           QStringLiteral("--user"),    _user} +
               extraOptions + command;
    }

    // Sets the environment of a process that runs the command line as this user.
    void prepare(QProcess &process) const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVUNA_PASSWORD"), _password);
        // Inserted after the inherited variables and the password, so a value given to
        // setEnvironment() wins over both.
        for (const QString &name : _environment.keys())
            environment.insert(name, _environment.value(name));
        process.setProcessEnvironment(environment);
        process.setProgram(program());
    }

    Result run(const QStringList &command, const QStringList &extraOptions = {}) const {
        QProcess process;
        prepare(process);
        process.setArguments(arguments(command, extraOptions));
        process.start();
        process.waitForFinished(60000);
        return resultOf(process);
    }

    static QList<QJsonObject> parseLines(const QByteArray &output) {
        QList<QJsonObject> lines;
        for (const QByteArray &line : output.split('\n')) {
            // Output ends in a newline, so the split yields an empty last piece that is no object.
            // Text that is not a JSON object still adds an empty object, which keeps the line
            // count honest.
            if (!line.isEmpty())
                lines << QJsonDocument::fromJson(line).object();
        }
        return lines;
    }

    static Result resultOf(QProcess &process) {
        Result result;
        // The exit code means nothing after a crash, so a crashed process reports -1.
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.output = process.readAllStandardOutput();
        result.errors = process.readAllStandardError();
        result.lines = parseLines(result.output);
        return result;
    }

    // Variables set for every run, over the test's own environment.
    void setEnvironment(const QString &name, const QString &value) { _environment.insert(name, value); }

private:
    QProcessEnvironment _environment;
    const ServiceProcess &_service;
    QString _user;
    QString _password;
};
