#pragma once

class ApiRouter;

// Reading a chat's messages: pages, increments that continue where a capped one stopped, and the
// replies of one message.
class MessageReads {
public:
    static void registerRoutes(ApiRouter &router);
};
