#pragma once

#include "Entities/Chat.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

using UserList = QList<UserPtr>;

// What the two group screens share: the group they edit (none while a new group is being made),
// the request in flight and the error line shown when it failed. A screen closes only after its
// change was saved; after a failure it stays with everything the user entered.
class GroupScreenController : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    // The group to edit (a ChatPtr), or null for a new group; set when the screen is made.
    Q_PROPERTY(QVariant chat READ chatRecord WRITE setChatRecord NOTIFY chatChanged)
    Q_PROPERTY(bool isNewGroup READ isNewGroup NOTIFY chatChanged)
    // A request is in flight: the screen shows progress and takes no second submit.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The last submit failed; empty otherwise.
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorTextChanged)

public:
    using QObject::QObject;

    QVariant chatRecord() const;
    void setChatRecord(const QVariant &chat);
    bool isNewGroup() const { return !_record; }
    // The store's record of the group (the freshest), else the one handed over; null for a new group.
    ChatPtr group() const;
    bool busy() const { return _busy; }
    const QString &errorText() const { return _errorText; }

signals:
    void chatChanged();
    void busyChanged();
    void errorTextChanged();
    // The change was saved: the screen closes.
    void saved();

protected:
    // The group was handed over: the screen takes its values.
    virtual void showGroup(const ChatPtr &group) = 0;
    void setBusy(bool busy);
    void setErrorText(const QString &text);
    void showSaveFailed();

private:
    ChatPtr _record;
    bool _busy = false;
    QString _errorText;
};

Q_DECLARE_METATYPE(UserList)
