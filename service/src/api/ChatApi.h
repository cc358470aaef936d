#pragma once

class ApiRouter;

// Reading the chat list, finding a direct chat, marking a chat read and muting it.
class ChatApi {
public:
    static void registerRoutes(ApiRouter &router);
};
