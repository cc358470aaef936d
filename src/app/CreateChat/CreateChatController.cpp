/*
 * Feeds the list from two sources, the fixed row or the search results, chosen anew each time the
 * list asks. A tap comes back through the source's item handler: the fixed row emits a signal at
 * once, while a person starts a detached lookup that ends in chatChosen, or in a logged warning
 * and no signal when it fails.
 */
#include "CreateChatController.h"

#include "ChatController.h"
#include "Entities/ListAction.h"
#include "EntityManagers/ChatManager.h"
#include "EntityManagers/DetachedTask.h"
#include "EntityManagers/UserManager.h"
#include "Logging/LogCategories.h"

#include <QPointer>

CreateChatController::CreateChatController(QObject *parent)
    : QObject(parent)
    , _rows(new EntityListModel(this))
    , _newGroupRow(
          std::make_shared<ListAction>(newGroupActionId, tr("New group"), QStringLiteral("people"))) {
    // The callbacks hold a bare `this`; the list model is this object's child and is destroyed
    // with it.
    EntityListSource source;
    source.items = [this] { return currentRows(); };
    source.count = [this] { return int(currentRows().size()); };
    source.itemHandler = [this](const ListEntityPtr &entity) { activate(entity); };
    _rows->setSource(std::move(source));
    connect(&_search, &UserSearch::resultsChanged, _rows, &EntityListModel::refresh);
}

void CreateChatController::setSearchText(const QString &text) {
    if (text == _search.text()) {
        return;
    }
    _search.setText(text);
    emit searchTextChanged();
    // Going between an empty and a filled search swaps the kind of rows, so the list is refreshed
    // now as well as when results change.
    _rows->refresh();
}

QList<ListEntityPtr> CreateChatController::currentRows() const {
    if (_search.text().isEmpty()) {
        return {_newGroupRow};
    }
    return toListEntities(_search.results());
}

void CreateChatController::activate(const ListEntityPtr &entity) {
    // Compares pointers: the row is the one object made in the constructor.
    if (entity == _newGroupRow) {
        emit newGroupChosen();
    } else if (auto user = std::dynamic_pointer_cast<User>(entity)) {
        startDetached(openDirectChat(std::move(user)), QStringLiteral("opening a direct chat"));
    }
}

// The user is taken by value, so that the coroutine keeps it alive while suspended.
QCoro::Task<> CreateChatController::openDirectChat(UserPtr user) {
    if (_opening) {
        co_return;
    }
    _opening = true;
    // The screen may be destroyed during the lookup, so no member is touched after the await until
    // this pointer has been checked.
    const QPointer<CreateChatController> self(this);
    ChatPtr existing;
    try {
        QCoro::Task<ChatPtr> finding = ChatManager::defaultManager().findExistingChat(user);
        existing = co_await std::move(finding);
    } catch (const std::exception &error) {
        qCWarning(lcUi).noquote() << "could not look for the direct chat:" << error.what();
        if (self) {
            _opening = false;
        }
        co_return;
    }
    if (!self) {
        co_return;
    }
    // Cleared before the signals, since a receiver may close this screen.
    _opening = false;
    if (existing) {
        emit chatChosen(double(existing->id()), QVariant::fromValue(existing));
        co_return;
    }
    // The chat list and the conversation look the person up by id.
    UserManager::defaultManager().addUser(user);
    emit chatChosen(0, QVariant::fromValue(std::make_shared<Chat>(*user)));
}
