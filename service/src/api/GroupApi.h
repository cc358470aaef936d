#pragma once

class ApiRouter;

// Creating chats and changing groups: name, picture, members, leaving and deleting.
class GroupApi {
public:
    static void registerRoutes(ApiRouter &router);
};
