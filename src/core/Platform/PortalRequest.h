#pragma once

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>
#include <QString>
#include <QVariantMap>

// The Request object of one call to a desktop portal: the portal answers on it with a Response
// signal once the user is done. Listening starts before the call, on the path the call's handle
// token gives, so an answer that comes at once is not missed. If the portal leaves the bus first,
// the request ends as one that ended without an answer.
class PortalRequest : public QObject {
    Q_OBJECT

public:
    // The codes of a Response.
    enum Response : uint { success = 0, cancelled = 1, endedOtherwise = 2 };

    PortalRequest(QDBusConnection connection, QString portalService);

    // The object path the portal gives a request made with this token by this connection.
    static QString expectedPath(const QDBusConnection &connection, const QString &token);
    // Listens for the Response on `path` (and no longer on the one before); false when the bus
    // does not take the subscription.
    bool listenAt(const QString &path);

signals:
    void ended(uint response, const QVariantMap &results);

private slots:
    void onResponse(uint response, const QVariantMap &results);

private:
    void stopListening();

    QDBusConnection _connection;
    QString _portalService;
    QString _path;
    QDBusServiceWatcher _portalWatcher;
    bool _ended = false;
};
