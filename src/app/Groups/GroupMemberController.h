#pragma once

#include "EntityListModel.h"
#include "GroupScreenController.h"
#include "UserSearch.h"

#include <QCoro/QCoroTask>

// The member screen of a group: a search for people, a tap on a result adds that person to the
// selection or takes them out again (people are the same person by id, whichever search found
// them), and the selection shows as chips. For a new group the selection goes on to the group
// settings; for an existing group it becomes the group's members.
class GroupMemberController : public GroupScreenController {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // The search results, user rows.
    Q_PROPERTY(EntityListModel *results READ results CONSTANT)
    // The selected people in the order chosen, for the chips.
    Q_PROPERTY(EntityListModel *members READ members CONSTANT)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)

public:
    explicit GroupMemberController(QObject *parent = nullptr);

    QString searchText() const { return _search.text(); }
    void setSearchText(const QString &text);
    EntityListModel *results() const { return _results; }
    EntityListModel *members() const { return _members; }
    UserSearch &search() { return _search; }
    const UserList &selection() const { return _selection; }
    bool hasSelection() const { return !_selection.isEmpty(); }

    void toggle(const UserPtr &user);
    // A chip's delete control.
    Q_INVOKABLE void removeMember(double userId);
    // The floating button: on to the settings of a new group, or save the members of this one.
    Q_INVOKABLE void submit();
    QCoro::Task<> saveMembers();

signals:
    void searchTextChanged();
    void selectionChanged();
    // A new group's members are chosen (a UserList): its settings come next.
    void membersChosen(const QVariant &users);

protected:
    void showGroup(const ChatPtr &group) override;

private:
    void setSelection(UserList selection);

    UserSearch _search;
    EntityListModel *_results;
    EntityListModel *_members;
    UserList _selection;
};
