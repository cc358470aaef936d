/*
 * Connects a user search and a list of chosen people to two list models, and saves the choice as a
 * group's members. Both models read through callbacks: the results refresh on the search's signal,
 * the chips in setSelection, which every change of the selection goes through. From submit the
 * selection is either handed on for a new group or saved by a coroutine that reports through the
 * base class's busy, error and saved notifications.
 */
#include "GroupMemberController.h"

#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "Logging/LogCategories.h"

#include <QPointer>
#include <QSet>
#include <algorithm>

namespace {
// As sets, the members compare without regard to order: 3, 5 equals 5, 3.
QSet<qint64> idsOf(const UserList &users) {
    QSet<qint64> ids;
    for (const UserPtr &user : users) {
        ids.insert(user->id());
    }
    return ids;
}
} // namespace

GroupMemberController::GroupMemberController(QObject *parent)
    : GroupScreenController(parent)
    , _results(new EntityListModel(this))
    , _members(new EntityListModel(this)) {
    EntityListSource found;
    // Reads the search anew on each call, so a refresh is enough to show new results.
    found.items = [this] { return toListEntities(_search.results()); };
    found.count = [this] { return int(_search.results().size()); };
    found.itemHandler = [this](const ListEntityPtr &entity) {
        if (auto user = std::dynamic_pointer_cast<User>(entity)) {
            toggle(user);
        }
    };
    _results->setSource(std::move(found));
    connect(&_search, &UserSearch::resultsChanged, _results, &EntityListModel::refresh);

    EntityListSource chosen;
    chosen.items = [this] { return toListEntities(_selection); };
    chosen.count = [this] { return int(_selection.size()); };
    _members->setSource(std::move(chosen));
}

void GroupMemberController::setSearchText(const QString &text) {
    if (text != _search.text()) {
        _search.setText(text);
        emit searchTextChanged();
    }
}

void GroupMemberController::showGroup(const ChatPtr &group) {
    // The group is not null here, because setChatRecord calls this only when it has a record.
    setSelection(group->getChatUsers());
}

void GroupMemberController::toggle(const UserPtr &user) {
    // Edits a copy and hands it to setSelection. With 4 and 7 chosen, toggling 4 leaves 7, and
    // toggling it again appends it: 7, 4.
    UserList selection = _selection;
    const auto sameId = [&user](const UserPtr &chosen) { return chosen->id() == user->id(); };
    if (std::any_of(selection.cbegin(), selection.cend(), sameId)) {
        selection.removeIf(sameId);
    } else {
        selection.append(user);
    }
    setSelection(std::move(selection));
}

void GroupMemberController::removeMember(double userId) {
    UserList selection = _selection;
    selection.removeIf([userId](const UserPtr &chosen) { return chosen->id() == qint64(userId); });
    setSelection(std::move(selection));
}

void GroupMemberController::setSelection(UserList selection) {
    // Must come before the refresh, whose callbacks read _selection.
    _selection = std::move(selection);
    _members->refresh();
    emit selectionChanged();
}

void GroupMemberController::submit() {
    // An empty selection is not submitted, so an existing group cannot be left without members
    // from here.
    if (busy() || _selection.isEmpty()) {
        return;
    }
    if (isNewGroup()) {
        emit membersChosen(QVariant::fromValue(_selection));
        return;
    }
    startDetached(saveMembers(), QStringLiteral("saving the members"));
}

QCoro::Task<> GroupMemberController::saveMembers() {
    // Needs a record: submit has already sent new groups another way, and a direct caller must
    // make sure of it.
    const ChatPtr chat = group();
    // The service is asked only for a real change; the same members again simply close the screen.
    if (idsOf(chat->getChatUsers()) == idsOf(_selection)) {
        emit saved();
        co_return;
    }
    // The screen may be destroyed during the request. After the co_await no member may be touched
    // until this pointer has been checked; the code in between uses locals only.
    const QPointer<GroupMemberController> self(this);
    setErrorText({});
    setBusy(true);
    bool success = false;
    try {
        QCoro::Task<Response> updating = ChatManager::defaultManager().updateUsers(chat->id(), _selection);
        success = (co_await std::move(updating)).success();
    } catch (const std::exception &error) {
        qCWarning(lcUi).noquote() << "could not save the members:" << error.what();
    }
    if (!self) {
        co_return;
    }
    setBusy(false);
    // False after an exception as well as after an unsuccessful response, so both show the same
    // error and keep the selection.
    if (success) {
        emit saved();
    } else {
        showSaveFailed();
    }
}
