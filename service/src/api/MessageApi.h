#pragma once

class ApiRouter;

// Reading a chat's messages (pages and increments) and posting messages, replies and files.
class MessageApi {
public:
    static void registerRoutes(ApiRouter &router);
};
