/*
 * Answers the user search with the JSON view of each match, 50 at most unless the call sets a
 * limit, and never asking the store for more than 200.
 */
#include "api/UserApi.h"

#include "api/JsonViews.h"
#include "core/ServiceContext.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"

#include <algorithm>

using nlohmann::json;

namespace {

constexpr int64_t kDefaultLimit = 50;
constexpr int64_t kMaxLimit = 200;

json searchUsers(ServiceContext &context, ApiCall &call) {
    const std::string text = call.text("search").value_or("");
    const int64_t limit = call.optInteger("limit").value_or(kDefaultLimit);
    if (limit < 1) {
        throw ApiError::badRequest("limit must be positive");
    }
    Transaction tx(context.database);
    JsonViews views(tx, call.userId);
    json list = json::array();
    // The limit is capped before it is narrowed to int, so 5000 asks for 200 and a huge value
    // cannot wrap around.
    for (const auto &user :
         UserStore(tx).search(text, call.userId, static_cast<int>(std::min(limit, kMaxLimit)))) {
        list.push_back(views.user(user));
    }
    tx.commit();
    return {{"users", std::move(list)}};
}

} // namespace

void UserApi::registerRoutes(ApiRouter &router) {
    ServiceContext &context = router.context();
    router.get("/users", Access::session, [&context](ApiCall &call) { return searchUsers(context, call); });
}
