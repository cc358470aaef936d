#include "api/SessionApi.h"

#include "api/JsonViews.h"
#include "core/Crypto.h"
#include "core/LoginThrottle.h"
#include "core/ServiceContext.h"
#include "http/ApiError.h"
#include "http/ApiRouter.h"
#include "storage/UserStore.h"

#include <chrono>

using nlohmann::json;

namespace {

// Checked against when the user name is unknown, so that the answer takes as long as for a
// wrong password and does not tell which names exist.
const std::string &decoyHash() {
    // Hashed once, on first use, and shared by later calls. The text behind it is random and kept
    // nowhere.
    static const std::string hash = Crypto::hashPassword(Crypto::randomHex(16));
    return hash;
}

std::string serviceOrigin(const HttpRequest &request) {
    const bool v6 = request.localAddress.find(':') != std::string::npos;
    return "https://" + (v6 ? "[" + request.localAddress + "]" : request.localAddress) + ":" +
           std::to_string(request.localPort);
}

ApiError refused() {
    return {codeCredentialsRefused, 403, "user name or password not accepted"};
}

// Whole seconds, rounded up, so that a client waiting this long finds the wait over.
int64_t secondsOf(LoginThrottle::Clock::duration wait) {
    // A wait of 200 ms gives 1; plain truncation would give 0 and send the client back too early.
    return std::chrono::ceil<std::chrono::seconds>(wait).count();
}

json login(ServiceContext &context, ApiCall &call) {
    const auto username = call.text("username");
    const auto password = call.text("password");
    if (!username || !password || username->empty()) {
        throw refused();
    }
    const std::string &address = call.request.remoteAddress;
    // Reserved before the slow hash runs, so that parallel guesses cannot all pass one check.
    const auto wait = context.logins.reserve(*username, address, LoginThrottle::Clock::now());
    if (wait > LoginThrottle::Clock::duration::zero()) {
        const int64_t seconds = secondsOf(wait);
        throw ApiError(codeCredentialsRefused, 403,
                       "too many failed logins: try again in " + std::to_string(seconds) + " s")
            .retryAfter(seconds);
    }
    bool accepted = false;
    std::optional<UserRecord> user;
    try {
        {
            Transaction tx(context.database);
            user = UserStore(tx).findByUsername(*username);
            tx.commit();
        }
        // The slow hash runs outside the database lock so other calls are not held up by a login.
        accepted = Crypto::verifyPassword(*password, user ? user->passwordHash : decoyHash()) && user &&
                   user->accountStatus != "offline";
    } catch (...) {
        context.logins.finish(*username, address, false, LoginThrottle::Clock::now());
        throw;
    }
    const auto now = LoginThrottle::Clock::now();
    context.logins.finish(*username, address, accepted, now);
    if (!accepted) {
        ApiError error = refused();
        if (const auto next = context.logins.waitBefore(*username, address, now);
            next > LoginThrottle::Clock::duration::zero()) {
            error.retryAfter(secondsOf(next));
        }
        throw error;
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
    const std::string session = call.request.header("X-TV-SESSION");
    // Logging out without a session header is no error and gives the same empty answer.
    if (!session.empty()) {
        Transaction tx(context.database);
        // The store is given the SHA-256 of the session id, not the id itself.
        SessionStore(tx).remove(Crypto::sha256Hex(session));
        tx.commit();
    }
    return json::object();
}

json latestVersion(ServiceContext &context, ApiCall &call) {
    const std::string &version = context.options.latestVersion;
    // Built from the address and port on which this request arrived, so the link points to where
    // the client has already reached the service.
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
