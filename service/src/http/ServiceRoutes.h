#pragma once

class Router;
struct ServiceContext;

// Every route of the service: the test hooks (when enabled), the API below "/v3" and the files.
class ServiceRoutes {
public:
    static void registerAll(Router &router, ServiceContext &context);
};
