/*
 * Creates, changes and deletes chats and their member lists. Handlers check and write in a
 * transaction, render the chat for the caller after the writes, commit, and only then raise the
 * change time of the users concerned. Creating and updating a group take two transactions: the
 * first refuses a bad call early, the picture is decoded while none is open, and the second
 * repeats the check before it writes. Members who lose a chat also get a hidden signal.
 */
#include "api/GroupApi.h"

#include "api/ChatAccess.h"
#include "api/JsonViews.h"
#include "core/Limits.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"

#include <unordered_set>

using nlohmann::json;

namespace {

// The ids in their first order, each once.
std::vector<int64_t> distinctIds(const std::vector<int64_t> &ids) {
    std::unordered_set<int64_t> seen;
    std::vector<int64_t> out;
    for (const int64_t id : ids) {
        // insert reports false in "second" for an id already seen, so 5, 3, 5 gives 5, 3.
        if (seen.insert(id).second) {
            out.push_back(id);
        }
    }
    return out;
}

json createDirect(ServiceContext &context, ApiCall &call, const std::vector<int64_t> &ids) {
    if (ids.size() != 1 || ids.front() == call.userId) {
        throw ApiError::badRequest("a direct conversation needs exactly one other user");
    }
    const int64_t otherId = ids.front();
    Transaction tx(context.database);
    ChatAccess::requireUsers(tx, {otherId});
    ChatStore chats(tx);
    // Two people have one direct conversation; asking again gives the existing one.
    auto chatId = chats.findDirect(call.userId, otherId);
    // Must be noted before chatId is filled below, since the commit and the touch come after that
    // and can no longer tell a new chat from a found one.
    const bool created = !chatId;
    if (created) {
        chatId = chats.create(chatTypeDirect, "", std::nullopt, call.now);
        chats.addMember(*chatId, call.userId, call.now);
        chats.addMember(*chatId, otherId, call.now);
    }
    json chat = JsonViews(tx, call.userId).chat(*chatId);
    tx.commit();
    // Finding an existing chat changes nothing, so nobody's change time is raised for it.
    if (created) {
        context.changes.touch({call.userId, otherId}, call.now);
    }
    return {{"conversation", std::move(chat)}};
}

json createGroup(ServiceContext &context, ApiCall &call, std::vector<int64_t> ids) {
    const std::string name = call.text("name").value_or("");
    if (name.size() > Limits::maxChatNameBytes) {
        throw ApiError::badRequest("the name is too long");
    }
    ids.push_back(call.userId); // the creator is always a member
    // The creator may also be in the list sent, so duplicates go before the count. User 7 sending
    // 3, 3, 7 gets the members 3 and 7; sending only 7 leaves one id and is refused.
    ids = distinctIds(ids);
    if (ids.size() < 2) {
        throw ApiError::badRequest("a group needs at least one other member");
    }
    {
        // Refuse unknown members before the picture is written.
        Transaction tx(context.database);
        // This transaction ends before the picture is decoded, so the decoding does not run inside
        // one.
        ChatAccess::requireUsers(tx, ids);
        tx.commit();
    }
    std::optional<FileStore::Picture> picture;
    // Both parameters must be present for a new group to get a picture; the file name itself is
    // not used.
    if (call.text("imageFilename") && call.text("imageData")) {
        // Flattens the two levels of optional: an absent picture and an empty one both give a
        // group without a picture.
        picture = ChatAccess::pictureFromCall(call).value_or(std::nullopt);
    }
    Transaction tx(context.database);
    // Checked again, because an account may have gone between the two transactions.
    ChatAccess::requireUsers(tx, ids);
    ChatStore chats(tx);
    if (picture) {
        // The file is stored before the chat row that names its path is written.
        context.files.storePicture(*picture);
    }
    const int64_t chatId =
        chats.create(chatTypeGroup, name, picture ? std::optional(picture->path) : std::nullopt, call.now);
    for (const int64_t id : ids) {
        chats.addMember(chatId, id, call.now);
    }
    json chat = JsonViews(tx, call.userId).chat(chatId);
    tx.commit();
    context.changes.touch(ids, call.now);
    return {{"conversation", std::move(chat)}};
}

json createChat(ServiceContext &context, ApiCall &call) {
    const auto ids = call.indexedIds("userIDs");
    const int64_t type = call.integer("type");
    if (type == chatTypeDirect) {
        return createDirect(context, call, ids);
    }
    if (type == chatTypeGroup) {
        return createGroup(context, call, ids);
    }
    throw ApiError::badRequest("type must be 1 (group) or 2 (direct)");
}

json updateGroup(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    const auto name = call.text("name");
    // The limit counts bytes, not characters, so a name with accented letters reaches it sooner.
    if (name && name->size() > Limits::maxChatNameBytes) {
        throw ApiError::badRequest("the name is too long");
    }
    {
        // Refuse strangers before their picture is written.
        Transaction tx(context.database);
        ChatAccess::requireGroupMember(tx, chatId, call.userId);
        tx.commit();
    }
    const auto picture = ChatAccess::pictureFromCall(call);
    Transaction tx(context.database);
    // Checked again, because the caller may have been removed, or the chat deleted, while the
    // picture was decoded.
    ChatAccess::requireGroupMember(tx, chatId, call.userId);
    ChatStore chats(tx);
    // An empty name keeps the current one, whereas an empty imageData removes the picture.
    if (name && !name->empty()) {
        chats.rename(chatId, *name, call.now);
    }
    // The outer level says that imageData was sent, the inner one that it holds a picture. Absent
    // data skips this block, empty data clears the path, and a picture is stored before its path
    // is set.
    if (picture) {
        if (*picture) {
            context.files.storePicture(**picture);
        }
        chats.setPicture(chatId, *picture ? std::optional((*picture)->path) : std::nullopt, call.now);
    }
    const auto members = chats.memberIds(chatId);
    json chat = JsonViews(tx, call.userId).chat(chatId);
    tx.commit();
    context.changes.touch(members, call.now);
    return {{"conversation", std::move(chat)}};
}

json deleteGroup(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    Transaction tx(context.database);
    ChatAccess::requireGroupMember(tx, chatId, call.userId);
    ChatStore chats(tx);
    // Read before the chat is marked deleted, as both the signals and the touch after the commit
    // need the members.
    const auto members = chats.memberIds(chatId);
    for (const int64_t member : members) {
        ChatAccess::signalChatRemoved(tx, member, chatId, call.now);
    }
    chats.markDeleted(chatId, call.now);
    tx.commit();
    context.changes.touch(members, call.now);
    return json::object();
}

json addMembers(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    const auto ids = distinctIds(call.indexedIds("userIDs"));
    if (ids.empty()) {
        throw ApiError::badRequest("no users given");
    }
    Transaction tx(context.database);
    ChatAccess::requireGroupMember(tx, chatId, call.userId);
    // All ids are checked before the first one is added, so one unknown user refuses the whole
    // call.
    ChatAccess::requireUsers(tx, ids);
    ChatStore chats(tx);
    for (const int64_t id : ids) {
        // Somebody who is already a member is passed over, without a second notice.
        if (!chats.membership(chatId, id)) {
            chats.addMember(chatId, id, call.now);
            ChatAccess::postNotice(tx, chatId, call.userId, "add", id, call.now);
        }
    }
    // Read after the additions, so the new members are touched along with the old ones.
    const auto members = chats.memberIds(chatId);
    json chat = JsonViews(tx, call.userId).chat(chatId);
    tx.commit();
    context.changes.touch(members, call.now);
    return {{"conversation", std::move(chat)}};
}

json removeMembers(ServiceContext &context, ApiCall &call) {
    const int64_t chatId = call.pathId(1);
    const auto ids = distinctIds(call.indexedIds("userIDs"));
    if (ids.empty()) {
        throw ApiError::badRequest("no users given");
    }
    Transaction tx(context.database);
    ChatAccess::requireGroupMember(tx, chatId, call.userId);
    ChatStore chats(tx);
    // Read before the removals, so those who are removed are touched too and their clients come to
    // see the signal.
    std::vector<int64_t> concerned = chats.memberIds(chatId);
    for (const int64_t id : ids) {
        // Ids that are not members are passed over without an error. The accounts are not checked
        // as in addMembers, so a member whose account is gone can still be removed.
        if (chats.membership(chatId, id)) {
            chats.removeMember(chatId, id);
            ChatAccess::postNotice(tx, chatId, call.userId, "remove", id, call.now);
            ChatAccess::signalChatRemoved(tx, id, chatId, call.now);
        }
    }
    json chat = JsonViews(tx, call.userId).chat(chatId);
    tx.commit();
    context.changes.touch(concerned, call.now);
    return {{"conversation", std::move(chat)}};
}

} // namespace

void GroupApi::registerRoutes(ApiRouter &router) {
    ServiceContext &context = router.context();
    // Both may carry a group picture.
    const auto carriesPicture = [](const ApiCall &call) {
        // An empty imageData asks for removal and brings nothing to decode, so it does not count
        // as a picture.
        return !call.text("imageData").value_or("").empty();
    };
    router.postUpload(
        "/conversations", [&context](ApiCall &call) { return createChat(context, call); }, carriesPicture);
    router.postUpload(R"(/conversations/(\d+))",
                      [&context](ApiCall &call) { return updateGroup(context, call); }, carriesPicture);
    router.del(R"(/conversations/(\d+))", Access::session,
               [&context](ApiCall &call) { return deleteGroup(context, call); });
    router.post(R"(/conversations/(\d+)/users)", Access::session,
                [&context](ApiCall &call) { return addMembers(context, call); });
    router.del(R"(/conversations/(\d+)/users)", Access::session,
               [&context](ApiCall &call) { return removeMembers(context, call); });
}
