#pragma once

class ApiRouter;

// The control calls of the test hooks, below "/_test/". Registered only with --test-hooks, which
// the service accepts only on a loopback address; each call needs the API key and token like the API.
class TestHookRoutes {
public:
    static void registerRoutes(ApiRouter &router);
};
