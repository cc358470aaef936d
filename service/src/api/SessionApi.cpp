#include "api/SessionApi.h"

#include "api/JsonViews.h"
#include "core/Crypto.h"
#include "core/ServiceContext.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "storage/UserStore.h"

#include <httplib.h>

using nlohmann::json;

namespace {

// Checked against when the user name is unknown, so that the answer takes as long as for a
// wrong password and does not tell which names exist.
const std::string &decoyHash() {
    static const std::string hash = Crypto::hashPassword(Crypto::randomHex(16));
    return hash;
}

std::string serviceOrigin(const httplib::Request &request) {
    const bool v6 = request.local_addr.find(':') != std::string::npos;
    return "https://" + (v6 ? "[" + request.local_addr + "]" : request.local_addr) + ":" +
           std::to_string(request.local_port);
}

json login(ServiceContext &context, ApiCall &call) {
    const auto username = call.text("username");
    const auto password = call.text("password");
    if (!username || !password || username->empty()) {
        throw ApiError(codeCredentialsRefused, 403, "user name or password not accepted");
    }
    std::optional<UserRecord> user;
    {
        Transaction tx(context.database);
        user = UserStore(tx).findByUsername(*username);
        tx.commit();
    }
    // The slow hash runs outside the database lock so other calls are not held up by a login.
    const bool accepted = Crypto::verifyPassword(*password, user ? user->passwordHash : decoyHash());
    if (!user || !accepted || user->accountStatus == "offline") {
        throw ApiError(codeCredentialsRefused, 403, "user name or password not accepted");
    }
    Transaction tx(context.database);
    SessionStore sessions(tx);
    sessions.removeExpired(call.now);
    const std::string sid = sessions.create(user->id, call.now, context.options.sessionLifetimeSeconds);
    UserStore(tx).setLastOnline(user->id, call.now);
    user->lastOnline = call.now;
    const json userJson = JsonViews(tx, user->id).user(*user);
    tx.commit();
    return {{"login", {{"sid", sid}, {"user", userJson}}}};
}

json logout(ServiceContext &context, ApiCall &call) {
    const std::string session = call.request.get_header_value("X-TV-SESSION");
    if (!session.empty()) {
        Transaction tx(context.database);
        SessionStore(tx).remove(Crypto::sha256Hex(session));
        tx.commit();
    }
    return json::object();
}

json latestVersion(ServiceContext &context, ApiCall &call) {
    const std::string &version = context.options.latestVersion;
    const std::string page = serviceOrigin(call.request) + "/releases/" + FormData::encode(version);
    return {{"app", {{"version", version}, {"infoUrl", page}, {"downloadUrl", page + "#download"}}}};
}

} // namespace

void SessionApi::registerRoutes(ApiRouter &router) {
    ServiceContext &context = router.context();
    router.post("/login", Access::open, [&context](ApiCall &call) { return login(context, call); });
    router.get("/logout", Access::open, [&context](ApiCall &call) { return logout(context, call); });
    router.get("/latestVersion", Access::open,
               [&context](ApiCall &call) { return latestVersion(context, call); });
}
