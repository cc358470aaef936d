#pragma once

#include "Entities/Chat.h"
#include "EntityListModel.h"
#include "UserSearch.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

// The new-chat screen: a search for people and what a tap on a row does. With an empty search the
// list offers one row, "New group". A person opens the direct chat with them: the existing one, or
// a new chat with the id 0 that the service does not know until its first message creates it.
class CreateChatController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(EntityListModel *rows READ rows CONSTANT)

public:
    static constexpr qint64 newGroupActionId = 1;

    explicit CreateChatController(QObject *parent = nullptr);

    QString searchText() const { return _search.text(); }
    void setSearchText(const QString &text);
    EntityListModel *rows() const { return _rows; }
    UserSearch &search() { return _search; }

    // Looks for an existing direct chat with the person, then asks for the chat to be shown.
    QCoro::Task<> openDirectChat(UserPtr user);

signals:
    void searchTextChanged();
    // The chat to show instead of this screen (a ChatPtr; the id 0 for a chat not created yet).
    void chatChosen(double chatId, const QVariant &chat);
    void newGroupChosen();

private:
    QList<ListEntityPtr> currentRows() const;
    void activate(const ListEntityPtr &entity);

    UserSearch _search;
    EntityListModel *_rows;
    ListEntityPtr _newGroupRow;
    // A chat is being looked up: further taps wait.
    bool _opening = false;
};
