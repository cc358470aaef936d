#pragma once

#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <functional>

// Watches the log for what the QML engine reports as wrong: script errors, failed bindings and
// loads, binding loops, warnings of QML code. Such a warning is a fault of the screens even when
// the window looks right, so the screenshot tour and the window tests fail on one. Every message is
// still passed on to the handler installed before.
class QmlWarnings {
public:
    // Called on the thread that logged, for every QML warning while this watch is installed.
    using Reaction = std::function<void(const QString &warning)>;

    explicit QmlWarnings(Reaction reaction = {});
    ~QmlWarnings();
    QmlWarnings(const QmlWarnings &) = delete;
    QmlWarnings &operator=(const QmlWarnings &) = delete;

    // The QML warnings seen so far, as logged.
    QStringList seen() const;

    static bool isQmlWarning(QtMsgType type, const QMessageLogContext &context, const QString &text);

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    Reaction _reaction;
    QmlWarnings *_outer = nullptr;
    QtMessageHandler _previous = nullptr;
    QStringList _seen;
};
