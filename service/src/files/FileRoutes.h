#pragma once

class Router;
struct ServiceContext;

// What the service serves outside the API: pictures and images by path (their names cannot be
// guessed), the "/redirect" links for files and messages (these need the session id), and the
// release page that the version answer points to.
class FileRoutes {
public:
    static void registerRoutes(Router &router, ServiceContext &context);
};
