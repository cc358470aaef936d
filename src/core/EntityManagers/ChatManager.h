#pragma once

#include "Entities/Chat.h"
#include "EntityManagers/AManager.h"
#include "EntityManagers/NotificationItems.h"
#include "Net/RequestMethod.h"
#include "Net/Response.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QSet>

// The store of the user's conversations: fetches the chat list by pages and increments, counts the
// chats with unread messages, and carries out every change of a conversation the service offers.
// Every request needs the own user; without one nothing is sent.
//
// Besides the bus event, the store says which chats changed, so that the chat list re-reads those
// rows only.
class ChatManager : public QObject, public AManager<Chat> {
    Q_OBJECT

public:
    static ChatManager &defaultManager();

    QCoro::Task<Response> fetchChats(bool updatesOnly = false, NotificationItemsPtr notificationItems = {},
                                     std::optional<qint64> olderThanId = {},
                                     std::optional<QString> olderThanTimestamp = {});
    ChatPtr parseChat(const QJsonObject &json, const NotificationItemsPtr &notificationItems = {});
    // Stores every chat of an answer's list (an entry that is no object is logged and skipped) and
    // counts the unread chats again.
    void storeChats(const QJsonArray &list, const NotificationItemsPtr &notificationItems = {});
    void updateUnreadChats();
    int unreadChatsCount() const { return _unreadChatsCount; }

    QCoro::Task<Response> marksAsRead(qint64 chatId);
    QCoro::Task<ChatPtr> createChat(UserPtr user);
    QCoro::Task<ChatPtr> createGroupChat(QString groupName, QList<UserPtr> users,
                                         std::optional<QString> base64ImageData,
                                         std::optional<QString> imageFilename);
    QCoro::Task<ChatPtr> findExistingChat(UserPtr user);
    QCoro::Task<ChatPtr> updateGroupChat(ChatPtr chat, std::optional<QString> base64ImageData, QString name,
                                         std::optional<QString> imageFilename);
    QCoro::Task<Response> deleteGroup(qint64 chatId);
    QCoro::Task<Response> leaveGroup(qint64 chatId);
    QCoro::Task<Response> removeUsers(qint64 chatId, QList<qint64> userIds);
    QCoro::Task<Response> addUsers(qint64 chatId, QList<qint64> userIds);
    QCoro::Task<Response> updateUsers(qint64 chatId, QList<UserPtr> wantedUsers);
    QCoro::Task<Response> toggleMuteStatus(qint64 chatId, bool silent);

    void clearAll() override;
    // A chat record was changed in place (its last message, its unread counters, its draft): the
    // chat is announced with the next publishChanges.
    void markChanged(qint64 chatId) { _unpublished.insert(chatId); }
    // Announces the chats changed since the last call (chatsChanged), then publishes chatsUpdated.
    void publishChanges();
    // Announces the chats changed since the last call without the bus event, for changes that the
    // screens' own update rules do not concern (a chat's last message after a message fetch).
    void announceChanges();

signals:
    // The chats stored, replaced, changed or removed; an empty list: any chat may have changed.
    void chatsChanged(const QList<qint64> &chatIds);

protected:
    void entityChanged(qint64 id) override { _unpublished.insert(id); }
    void entityRemoved(qint64 id) override;

private:
    // Adds (post) or removes (delete) members and stores the chat the service answers with.
    QCoro::Task<Response> changeMembers(qint64 chatId, QList<qint64> userIds, RequestMethod method);
    struct ChatRequest {
        UserPtr participant;
        std::optional<QString> groupName;
        std::optional<QList<UserPtr>> groupUsers;
        std::optional<QString> imageFilename;
        std::optional<QString> base64ImageData;
    };
    QCoro::Task<ChatPtr> _createChatHelper(ChatRequest request);
    // Parses the "conversation" object of a successful answer into the store and announces it.
    ChatPtr storeReturnedChat(const Response &response);

    int _unreadChatsCount = 0;
    QSet<qint64> _unpublished;
};
