#pragma once

class ApiRouter;

// Posting messages, replies and files to a chat.
class MessageApi {
public:
    static void registerRoutes(ApiRouter &router);
};
