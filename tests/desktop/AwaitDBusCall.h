#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusVariant>

#include "QtPrinting.h"
#include <QTest>
#include <gtest/gtest.h>

// Sends a call and runs this thread's event loop until the answer is there: the objects under test
// answer from this same loop, so a blocking call would wait for itself.
inline QDBusMessage awaitDBusCall(const QDBusConnection &connection, const QDBusMessage &call) {
    QDBusPendingCall pending = connection.asyncCall(call, 10000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pending.isFinished(); }, 15000)) << call.member().toStdString();
    return pending.reply();
}

// Reads a property of an object on the bus.
inline QVariant awaitDBusProperty(const QDBusConnection &connection, const QString &service,
                                  const QString &path, const QString &interface, const QString &name) {
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = awaitDBusCall(connection, get);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments().isEmpty() ? QVariant()
                                       : reply.arguments().first().value<QDBusVariant>().variant();
}
