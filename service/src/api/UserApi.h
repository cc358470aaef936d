#pragma once

class ApiRouter;

// The user search.
class UserApi {
public:
    static void registerRoutes(ApiRouter &router);
};
