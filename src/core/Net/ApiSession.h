#pragma once

#include "Net/Response.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <optional>

// What the calls of the stores need of the signed-in session, whoever keeps it: the session id that
// goes with each request, and a call repeated once after a new login when the service no longer
// accepts the session. The login session registers itself; until one does, calls go out without a
// session and are not repeated.
class ApiSession {
public:
    using Call = std::function<QCoro::Task<Response>()>;

    virtual ~ApiSession();

    static std::optional<QString> currentSid();
    // Runs the call; when the service refuses the session, signs in again and repeats it once.
    // An exception of the call is logged and gives an empty response.
    static QCoro::Task<Response> sendWithRelogin(Call call);

protected:
    virtual std::optional<QString> sessionId() const = 0;
    virtual QCoro::Task<Response> loginIfFailed(Call call) = 0;

    // The registered session must outlive every call; it is unregistered when it is destroyed.
    static void registerSession(ApiSession *session);
};
