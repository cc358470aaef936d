#pragma once

class ApiRouter;

// The notification feed, its unread count, the events and the long poll for changes.
class FeedApi {
public:
    static void registerRoutes(ApiRouter &router);
};
