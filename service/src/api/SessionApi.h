#pragma once

class ApiRouter;

// "/login", "/logout" and "/latestVersion": the calls made without a session.
class SessionApi {
public:
    static void registerRoutes(ApiRouter &router);
};
