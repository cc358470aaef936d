/*
 * Checks the watcher that gathers QML warnings: a component built from inline source misbehaves on
 * purpose, and the test reads which messages were kept. The watcher is created before the engine,
 * so it is in place for whatever loading and creation report. One test reads the collected list
 * afterwards, the other takes each message through a callback.
 */
#include "QmlWarnings.h"
#include "QmlTestEngine.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(lcElsewhere, "tavuna.net")

// What the engine reports is caught, whichever way it reports it; the application's own warnings
// are not QML's.
TEST(QmlWarnings, catchesScriptErrorsBrokenBindingsAndConsoleWarningsOnly) {
    QmlWarnings watch;
    QmlTestEngine qml;
    {
        auto object = qml.create("import QtQuick\nItem {\n"
                                 "  property var missing: null\n"
                                 "  property int broken: missing.controller\n"
                                 "  Component.onCompleted: console.warn('from the screen')\n"
                                 "}");
        ASSERT_TRUE(object);
    }
    // Neither of these two may be kept: the first is a warning of another category, the second has
    // a QML-like text but only debug level.
    qCWarning(lcElsewhere) << "the service did not answer";
    qDebug() << "main.qml: only a debug line";

    const QStringList seen = watch.seen();
    ASSERT_EQ(seen.size(), 2) << seen.join('\n').toStdString();
    const QString typeError = seen.filter(QStringLiteral("TypeError")).value(0);
    EXPECT_TRUE(typeError.contains("Cannot read property 'controller' of null")) << typeError.toStdString();
    EXPECT_TRUE(typeError.contains("Inline.qml:4")) << "the file and line come along";
    EXPECT_TRUE(seen.contains(QStringLiteral("from the screen")));
}

TEST(QmlWarnings, aReactionRunsForEachWarning) {
    QStringList reacted;
    QmlWarnings watch([&](const QString &warning) { reacted.append(warning); });
    QmlTestEngine qml;
    auto object = qml.create("import QtQuick\nItem { Component.onCompleted: console.error('broken') }");
    EXPECT_EQ(reacted, QStringList{"broken"});
}

} // namespace
