#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>

// What the login form does with the two fields: signs in, keeps the credentials after a session was
// given, fills all stores and starts the update timer. Any failure (wrong credentials, no network,
// a service error) ends in "Invalid login" and the stored credentials are removed.
class LoginController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loginFailed READ loginFailed NOTIFY loginFailedChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit LoginController(QObject *parent = nullptr);

    bool loginFailed() const { return _loginFailed; }
    bool busy() const { return _busy; }

    // The fields' texts as typed; white space around them is removed here.
    Q_INVOKABLE void login(const QString &username, const QString &password);

    static QCoro::Task<bool> signIn(QString username, QString password);

signals:
    void loginFailedChanged();
    void busyChanged();

private:
    QCoro::Task<> run(QString username, QString password);
    void setLoginFailed(bool failed);
    void setBusy(bool busy);

    bool _loginFailed = false;
    bool _busy = false;
};
