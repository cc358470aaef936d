#pragma once

#include "GroupScreenController.h"
#include "ImageSelection.h"

#include <QCoro/QCoroTask>

// The settings screen of a group: its name and its optional picture. For a new group (with the
// members chosen before) the check button creates the group; for an existing one it saves the name
// and the picture, where a removed picture is sent as an empty one.
class GroupSettingsController : public GroupScreenController {
    Q_OBJECT
    QML_ELEMENT
    // The members chosen for a new group (a UserList).
    Q_PROPERTY(QVariant users READ users WRITE setUsers NOTIFY usersChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(ImageSelection *picture READ picture CONSTANT)
    // The check button is offered: a name is given and nothing is in flight.
    Q_PROPERTY(bool canSubmit READ canSubmit NOTIFY canSubmitChanged)

public:
    explicit GroupSettingsController(QObject *parent = nullptr);

    QVariant users() const { return QVariant::fromValue(_users); }
    void setUsers(const QVariant &users);
    const QString &name() const { return _name; }
    void setName(const QString &name);
    ImageSelection *picture() const { return _picture; }
    bool canSubmit() const { return !_name.isEmpty() && !busy(); }

    // The check button and the field's send key.
    Q_INVOKABLE void submit();
    QCoro::Task<> save();

signals:
    void usersChanged();
    void nameChanged();
    void canSubmitChanged();
    // The new group exists (a ChatPtr): its conversation replaces the screens that made it.
    void groupCreated(double chatId, const QVariant &chat);

protected:
    void showGroup(const ChatPtr &group) override;

private:
    UserList _users;
    QString _name;
    ImageSelection *_picture;
};
