/*
 * Turns conversation calls to the service into changes of the local chat store. A call typically
 * checks for the own user, builds a request, awaits the answer and passes the returned object to
 * parseChat, which stores the chat and its users and writes the cache. Storing or removing a chat
 * only collects its id in _unpublished; the calling method must then run publishChanges or
 * announceChanges, so several changes go out as one signal. Creating, finding and updating chats
 * go through sendWithRelogin and need repeatable request builders, while the other calls send a
 * single request.
 */
#include "EntityManagers/ChatManager.h"

#include "EntityManagers/FetchedCache.h"
#include "EntityManagers/IncrementContinuation.h"
#include "EntityManagers/UserManager.h"
#include "EventBus/NotifierManager.h"
#include "Logging/LogCategories.h"
#include "Net/ApiSession.h"
#include "Net/Request.h"
#include "Notifications/AppStateManager.h"
#include "Json/JsonParseError.h"
#include "Json/JsonReader.h"

#include <QJsonArray>

namespace {

Request sessionRequest(const QString &path, RequestMethod method = RequestMethod::get) {
    return Request(path, method, ApiSession::currentSid());
}

QString conversationPath(qint64 chatId) {
    return QStringLiteral("/conversations/%1").arg(chatId);
}

bool hasOwnUser() {
    return UserManager::defaultManager().ownUser() != nullptr;
}

// The chat object of a successful answer; none when the call failed or the answer carries no object.
std::optional<QJsonObject> returnedConversation(const Response &response) {
    if (!response.success()) {
        return std::nullopt;
    }
    const std::optional<QJsonValue> conversation = response.getElement(QStringLiteral("conversation"));
    if (!conversation || !conversation->isObject()) {
        return std::nullopt;
    }
    return conversation->toObject();
}

// Builds the request of one attempt. A call repeated after a new login builds its request again, so
// it carries the new session id.
using RequestBuilder = std::function<Request()>;

// Not a coroutine on purpose: the builders capture plain values here, outside any coroutine frame.
QCoro::Task<Response> sendWithRelogin(RequestBuilder build) {
    return ApiSession::sendWithRelogin([build = std::move(build)]() { return build().send(); });
}

RequestBuilder directChatRequest(qint64 participantId) {
    // Captures the id alone, so a repeated attempt does not depend on the user object.
    return [participantId]() {
        Request request = sessionRequest(QStringLiteral("/conversations"), RequestMethod::post);
        request.setParam(QStringLiteral("type"), QStringLiteral("2"));
        request.setParam(QStringLiteral("userIDs[0]"), QString::number(participantId));
        return request;
    };
}

RequestBuilder groupChatRequest(QList<qint64> memberIds, std::optional<QString> name,
                                std::optional<QString> imageFilename,
                                std::optional<QString> base64ImageData) {
    return [memberIds = std::move(memberIds), name = std::move(name),
            imageFilename = std::move(imageFilename), base64ImageData = std::move(base64ImageData)]() {
        Request request = sessionRequest(QStringLiteral("/conversations"), RequestMethod::post);
        request.setParam(QStringLiteral("type"), QStringLiteral("1"));
        request.setArrayParam(memberIds);
        request.setParam(QStringLiteral("name"), name);
        // A picture goes out only when both its name and its data are given; either one alone is
        // dropped.
        if (imageFilename && base64ImageData) {
            request.setParam(QStringLiteral("imageFilename"), imageFilename);
            request.setParam(QStringLiteral("imageData"), base64ImageData);
        }
        return request;
    };
}

RequestBuilder bareChatRequest() {
    return []() { return sessionRequest(QStringLiteral("/conversations"), RequestMethod::post); };
}

RequestBuilder chatCheckRequest(qint64 userId) {
    return [userId]() {
        Request request = sessionRequest(QStringLiteral("/conversations/check"));
        request.setParam(QStringLiteral("type"), QStringLiteral("2"));
        request.setParam(QStringLiteral("userIDs[0]"), QString::number(userId));
        return request;
    };
}

// Unlike group creation, the file name and the image data are sent independently of each other. An
// empty name is left out of the request.
RequestBuilder groupUpdateRequest(qint64 chatId, QString name, std::optional<QString> imageFilename,
                                  std::optional<QString> base64ImageData) {
    return [chatId, name = std::move(name), imageFilename = std::move(imageFilename),
            base64ImageData = std::move(base64ImageData)]() {
        Request request = sessionRequest(conversationPath(chatId), RequestMethod::post);
        if (!name.isEmpty()) {
            request.setParam(QStringLiteral("name"), name);
        }
        if (imageFilename) {
            request.setParam(QStringLiteral("imageFilename"), imageFilename);
        }
        // An empty text is sent too: it removes the group's picture.
        if (base64ImageData) {
            request.setParam(QStringLiteral("imageData"), base64ImageData);
        }
        return request;
    };
}

} // namespace

ChatManager &ChatManager::defaultManager() {
    static ChatManager _defaultManager;
    return _defaultManager;
}

// Returns early when nothing is pending, because an empty list in chatsChanged means that any chat
// may have changed.
void ChatManager::announceChanges() {
    if (_unpublished.isEmpty()) {
        return;
    }
    const QList<qint64> ids(_unpublished.begin(), _unpublished.end());
    // Cleared before the signal, so a chat marked by a directly connected slot stays pending for
    // the next announcement instead of being wiped here.
    _unpublished.clear();
    emit chatsChanged(ids);
}

// The changed ids go out before the bus event. The event is sent even when no id is pending.
void ChatManager::publishChanges() {
    announceChanges();
    NotifierManager::defaultManager().notifyListeners(NotifierEvent::chatsUpdated);
}

void ChatManager::clearAll() {
    // The base class empties the store without calling entityChanged or entityRemoved for each
    // chat. The pending ids are therefore dropped here and the empty list tells listeners to
    // re-read everything.
    AManager<Chat>::clearAll();
    _unpublished.clear();
    emit chatsChanged({});
}

ChatPtr ChatManager::storeReturnedChat(const Response &response) {
    const std::optional<QJsonObject> conversation = returnedConversation(response);
    if (!conversation) {
        return nullptr;
    }
    ChatPtr chat = parseChat(*conversation);
    // Runs even when the chat could not be parsed; the result is then null, but the bus event
    // still goes out.
    publishChanges();
    return chat;
}

QCoro::Task<Response> ChatManager::fetchChats(bool updatesOnly, NotificationItemsPtr notificationItems,
                                              std::optional<qint64> olderThanId,
                                              std::optional<QString> olderThanTimestamp) {
    if (!hasOwnUser()) {
        co_return Response();
    }
    // Read once before the loop, so every read of a continued increment asks for the same user's
    // chats.
    const qint64 ownUserId = UserManager::defaultManager().ownUserId();
    // Without an earlier successful fetch there is no start time for an increment, so updatesOnly
    // then falls back to reading a page.
    const bool increment = updatesOnly && lastFetched();
    // An increment the service capped is continued until an answer is complete. The time of the
    // first answer becomes the next increment's start only then, so an increment cut short is
    // read again from the start next time.
    std::optional<IncrementContinuation> continuation;
    std::optional<QString> firstTimestamp;
    Response response;
    // The bound on reads ends the loop even if the service keeps answering with further
    // continuations.
    for (int read = 0; read < IncrementContinuation::maxReads; ++read) {
        Request request = sessionRequest(QStringLiteral("/users/%1/conversations").arg(ownUserId));
        request.setParam(QStringLiteral("typeIn"), QStringLiteral("1,2"));
        request.setParam(QStringLiteral("useChatSortDate"), QStringLiteral("1"));
        if (increment) {
            request.setParam(QStringLiteral("includeNotificationChange"), QStringLiteral("1"));
            request.setParam(QStringLiteral("newerThanTimestamp"), lastFetched());
            if (continuation) {
                continuation->addTo(request);
            }
        } else {
            // The id is only sent together with the timestamp; olderThanId alone has no effect and
            // the newest page is requested.
            if (olderThanTimestamp) {
                request.setParam(QStringLiteral("olderThanTimestamp"), olderThanTimestamp);
                request.setParam(QStringLiteral("olderThanID"),
                                 olderThanId ? std::optional(QString::number(*olderThanId)) : std::nullopt);
            }
            request.setParam(QStringLiteral("limit"), QStringLiteral("20"));
        }

        response = co_await request.send();
        const std::optional<QJsonValue> conversations = response.getElement(QStringLiteral("conversations"));
        if (!response.success() || !conversations) {
            // Chats from earlier reads are already in the store and must be announced before
            // leaving. The fetch time is not moved, so the next increment covers the same span
            // again. After a failed first read nothing was stored.
            if (read > 0) {
                publishChanges();
            }
            co_return response;
        }
        // Only the first answer sets the time. If the answers come at 10:00 and 10:02, the next
        // increment starts at 10:00, so a chat that changed between the two reads is not missed.
        if (!firstTimestamp) {
            firstTimestamp = response.getRequestTimestamp();
        }
        storeChats(conversations->toArray(), notificationItems);
        // A page read never continues: it gets no continuation here and leaves the loop after one
        // pass.
        const std::optional<IncrementContinuation> next =
            increment ? IncrementContinuation::of(response) : std::nullopt;
        if (!next) {
            break;
        }
        // Each continuation must lie strictly after the one just used. An equal or earlier one
        // would request the same chats again until the read limit is reached.
        if (continuation && !(*continuation < *next)) {
            qCWarning(lcStore).noquote() << "stopped reading chats: the continuation does not advance";
            break;
        }
        continuation = next;
    }
    setLastFetched(firstTimestamp);
    publishChanges();
    co_return response;
}

// Stores without announcing, so the caller has to publish afterwards. The unread count is taken
// once after the whole list rather than after each chat.
void ChatManager::storeChats(const QJsonArray &list, const NotificationItemsPtr &notificationItems) {
    for (qsizetype index = 0; index < list.size(); ++index) {
        if (!list.at(index).isObject()) {
            qCWarning(lcStore).noquote() << "skipped chat" << index << "of the list: not an object";
            continue;
        }
        parseChat(list.at(index).toObject(), notificationItems);
    }
    updateUnreadChats();
}

// Gives null for an object that cannot be read and leaves the store untouched. The steps below
// depend on their order: the comparison for notifications needs the stored chat, which put then
// replaces. Nothing is announced here, and the unread count is not updated.
ChatPtr ChatManager::parseChat(const QJsonObject &json, const NotificationItemsPtr &notificationItems) {
    ChatPtr chat;
    try {
        chat = std::make_shared<Chat>(json);
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "could not read chat:" << error.what();
        return nullptr;
    }
    // The directory receives the embedded users before the chat is stored, so they are already
    // known when the chat is announced.
    UserManager::defaultManager().addUsers(chat->takeEmbeddedUsers());
    if (notificationItems && chat->unreadNotificationsCount() > 0) {
        // A known chat is news only when its last message moved on; an unknown one always is.
        bool isNew = false;
        // With message 40 stored, an incoming last message 42 is news, while 40 again is not, even
        // if the chat still has unread notifications. A stored chat without a last message counts
        // as moved on as soon as one arrives.
        if (const ChatPtr stored = getById(chat->id())) {
            isNew = chat->lastMessage() &&
                    (!stored->lastMessage() || stored->lastMessage()->id() < chat->lastMessage()->id());
        } else {
            // An id of zero or below does not count as news.
            isNew = chat->id() > 0;
        }
        if (isNew) {
            notificationItems->append(chat);
        }
    }
    // Puts a new object in place of the old one, so a ChatPtr obtained earlier keeps showing the
    // old state. The id becomes pending through entityChanged.
    put(chat);
    // The cache is handed the JSON as received along with the parsed chat.
    FetchedCache::keep(CachedKind::chat, *chat, json);
    // A chat never opened still has its newest message to show offline.
    if (chat->lastMessage()) {
        FetchedCache::keepMessage(chat->id(), *chat->lastMessage(),
                                  json.value(QStringLiteral("lastMessage")).toObject());
    }
    return chat;
}

// Reached through removeById only. Clearing the whole store does not come here, so it does not
// remove cached chats one by one.
void ChatManager::entityRemoved(qint64 id) {
    FetchedCache::forget(CachedKind::chat, id);
}

// Counts chats, not messages: three chats with 5, 0 and 2 unread notifications give 2. The number
// is stored before the badges are refreshed.
void ChatManager::updateUnreadChats() {
    int unread = 0;
    for (const ChatPtr &chat : entitiesInInsertionOrder()) {
        if (chat->unreadNotificationsCount() > 0) {
            ++unread;
        }
    }
    _unreadChatsCount = unread;
    AppStateManager::defaultManager().updateBadges();
}

QCoro::Task<Response> ChatManager::marksAsRead(qint64 chatId) {
    if (!hasOwnUser()) {
        co_return Response();
    }
    Request request = sessionRequest(QStringLiteral("/notifications"), RequestMethod::post);
    request.setParam(QStringLiteral("conversationID"), QString::number(chatId));
    const Response response = co_await request.send();
    if (response.success()) {
        // Looked up after the await, because the chat may have been replaced or removed while the
        // request was under way.
        if (const ChatPtr chat = getById(chatId)) {
            chat->clearNotifications();
            // clearNotifications changes the record in place without going through put, so the id
            // has to be marked by hand or the announcement below would not include it.
            markChanged(chatId);
            updateUnreadChats();
            announceChanges();
        }
    }
    co_return response;
}

QCoro::Task<ChatPtr> ChatManager::createChat(UserPtr user) {
    ChatRequest request;
    // Setting the participant is what makes _createChatHelper choose a direct chat.
    request.participant = std::move(user);
    co_return co_await _createChatHelper(std::move(request));
}

QCoro::Task<ChatPtr> ChatManager::createGroupChat(QString groupName, QList<UserPtr> users,
                                                  std::optional<QString> base64ImageData,
                                                  std::optional<QString> imageFilename) {
    ChatRequest request;
    request.groupName = std::move(groupName);
    // The list is set even when it is empty, so the helper still takes the group branch and
    // creates a group with the own user alone.
    request.groupUsers = std::move(users);
    request.imageFilename = std::move(imageFilename);
    request.base64ImageData = std::move(base64ImageData);
    co_return co_await _createChatHelper(std::move(request));
}

// The fields that are set decide the kind of chat: a participant wins over group users, and with
// neither a request without parameters is sent. The result is null without an own user, after a
// failed call or for an unreadable answer.
QCoro::Task<ChatPtr> ChatManager::_createChatHelper(ChatRequest chatRequest) {
    if (!hasOwnUser()) {
        co_return ChatPtr();
    }
    RequestBuilder build;
    if (chatRequest.participant) {
        build = directChatRequest(chatRequest.participant->id());
    } else if (chatRequest.groupUsers) {
        // The own user joins the group last; the caller's list stays as it was.
        QList<qint64> memberIds;
        // Null entries are skipped: users 5, null and 8 with own id 3 give the members 5, 8, 3.
        for (const UserPtr &user : *chatRequest.groupUsers) {
            if (user) {
                memberIds.append(user->id());
            }
        }
        memberIds.append(UserManager::defaultManager().ownUserId());
        build = groupChatRequest(memberIds, chatRequest.groupName, chatRequest.imageFilename,
                                 chatRequest.base64ImageData);
    } else {
        build = bareChatRequest();
    }
    const Response response = co_await sendWithRelogin(std::move(build));
    co_return storeReturnedChat(response);
}

// Null can mean that no chat exists, but also that the call failed or the answer could not be
// read; the caller cannot tell these apart.
QCoro::Task<ChatPtr> ChatManager::findExistingChat(UserPtr user) {
    if (!hasOwnUser() || !user) {
        co_return ChatPtr();
    }
    const Response response = co_await sendWithRelogin(chatCheckRequest(user->id()));
    const std::optional<QJsonObject> conversation = returnedConversation(response);
    if (!conversation) {
        co_return ChatPtr();
    }
    // The chat found is only shown; it reaches the store with the next fetch or a message sent.
    try {
        const ChatPtr found = std::make_shared<Chat>(*conversation);
        // The users are kept although the chat is not, so the returned chat's people can be looked
        // up.
        UserManager::defaultManager().addUsers(found->takeEmbeddedUsers());
        co_return found;
    } catch (const JsonParseError &error) {
        qCWarning(lcStore).noquote() << "could not read the chat found:" << error.what();
        co_return ChatPtr();
    }
}

QCoro::Task<ChatPtr> ChatManager::updateGroupChat(ChatPtr chat, std::optional<QString> base64ImageData,
                                                  QString name, std::optional<QString> imageFilename) {
    if (!hasOwnUser() || !chat) {
        co_return ChatPtr();
    }
    const Response response =
        co_await sendWithRelogin(groupUpdateRequest(chat->id(), name, imageFilename, base64ImageData));
    // The store takes over the chat the service returns; the object passed in is not modified.
    co_return storeReturnedChat(response);
}

QCoro::Task<Response> ChatManager::deleteGroup(qint64 chatId) {
    if (!hasOwnUser()) {
        co_return Response();
    }
    Request request = sessionRequest(conversationPath(chatId), RequestMethod::delete_);
    request.setParam(QStringLiteral("permanently"), QStringLiteral("1"));
    const Response response = co_await request.send();
    if (response.success()) {
        // The chat goes only after the service has confirmed. removeById marks the id as changed
        // and drops the cached copy, so the publishing that follows reports the removal.
        removeById(chatId);
        publishChanges();
    }
    co_return response;
}

QCoro::Task<Response> ChatManager::leaveGroup(qint64 chatId) {
    if (!hasOwnUser()) {
        co_return Response();
    }
    // Leaving is removing a list that holds just the own id; changeMembers recognises that id and
    // drops the chat locally.
    QList<qint64> ownUserOnly;
    ownUserOnly.append(UserManager::defaultManager().ownUserId());
    co_return co_await removeUsers(chatId, std::move(ownUserOnly));
}

QCoro::Task<Response> ChatManager::removeUsers(qint64 chatId, QList<qint64> userIds) {
    // Hands on the task of changeMembers, which also does the check for the own user.
    return changeMembers(chatId, std::move(userIds), RequestMethod::delete_);
}

QCoro::Task<Response> ChatManager::addUsers(qint64 chatId, QList<qint64> userIds) {
    return changeMembers(chatId, std::move(userIds), RequestMethod::post);
}

QCoro::Task<Response> ChatManager::changeMembers(qint64 chatId, QList<qint64> userIds, RequestMethod method) {
    if (!hasOwnUser()) {
        co_return Response();
    }
    Request request = sessionRequest(conversationPath(chatId) + QStringLiteral("/users"), method);
    request.setArrayParam(userIds);
    const Response response = co_await request.send();
    const std::optional<QJsonValue> conversation = response.getElement(QStringLiteral("conversation"));
    if (response.success() && conversation) {
        // parseChat puts the chat into the store and the cache even when the user has just left
        // it; the removal below then takes it out of both.
        const ChatPtr chat = parseChat(conversation->toObject());
        // Removing oneself means leaving: the chat is no longer the user's.
        if (chat && method == RequestMethod::delete_ &&
            userIds.contains(UserManager::defaultManager().ownUserId())) {
            removeById(chat->id());
        }
        publishChanges();
    }
    co_return response;
}

// Brings the members to the wanted list by sending only the differences. With members 1, 2, 3 and
// wanted users 2, 3, 4, it adds 4 and then removes 1. The chat must be in the store, since its
// current members are read from there.
QCoro::Task<Response> ChatManager::updateUsers(qint64 chatId, QList<UserPtr> wantedUsers) {
    const ChatPtr chat = getById(chatId);
    if (!chat) {
        co_return Response();
    }
    const QList<UserPtr> currentMembers = chat->getChatUsers();
    QList<qint64> currentIds;
    for (const UserPtr &member : currentMembers) {
        currentIds.append(member->id());
    }
    QList<qint64> wantedIds;
    for (const UserPtr &user : wantedUsers) {
        if (user) {
            wantedIds.append(user->id());
        }
    }
    QList<qint64> idsToAdd;
    for (qint64 id : wantedIds) {
        if (!currentIds.contains(id)) {
            idsToAdd.append(id);
        }
    }
    QList<qint64> idsToRemove;
    for (qint64 id : currentIds) {
        if (!wantedIds.contains(id)) {
            idsToRemove.append(id);
        }
    }

    // Stays a default response when both lists turn out empty, so no request is made for an
    // unchanged group.
    Response response;
    if (!idsToAdd.isEmpty()) {
        response = co_await addUsers(chatId, idsToAdd);
        // A failed addition ends the update before any member is removed. A failed removal,
        // however, leaves the members added before it in place.
        if (!response.success()) {
            co_return response;
        }
    }
    if (!idsToRemove.isEmpty()) {
        co_return co_await removeUsers(chatId, idsToRemove);
    }
    co_return response;
}

// Sets the state given by silent rather than flipping the current one. Unmuting is expressed by
// leaving the parameter out.
QCoro::Task<Response> ChatManager::toggleMuteStatus(qint64 chatId, bool silent) {
    if (!hasOwnUser()) {
        co_return Response();
    }
    Request request =
        sessionRequest(conversationPath(chatId) + QStringLiteral("/userNotifications"), RequestMethod::post);
    request.setParam(QStringLiteral("userID"), QString::number(UserManager::defaultManager().ownUserId()));
    if (silent) {
        request.setParam(QStringLiteral("silent"), QStringLiteral("1"));
    }
    const Response response = co_await request.send();
    const std::optional<QJsonValue> conversation = response.getElement(QStringLiteral("conversation"));
    if (response.success() && conversation) {
        // The new mute state is the service's, read from the returned chat.
        parseChat(conversation->toObject());
        publishChanges();
    }
    co_return response;
}
