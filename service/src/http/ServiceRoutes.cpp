/*
 * Registers the service's routes in a fixed order, which matters because the router takes the
 * first match. Test hooks come first when enabled, the API's fallbacks follow its other routes,
 * and the file routes go straight to the router last.
 */
#include "http/ServiceRoutes.h"

#include "api/ChatApi.h"
#include "api/FeedApi.h"
#include "api/GroupApi.h"
#include "api/MessageApi.h"
#include "api/MessageReads.h"
#include "api/SessionApi.h"
#include "api/UserApi.h"
#include "core/ServiceContext.h"
#include "files/FileRoutes.h"
#include "hooks/TestHookRoutes.h"
#include "http/ApiRouter.h"

void ServiceRoutes::registerAll(Router &router, ServiceContext &context) {
    ApiRouter api(router, context);
    if (context.options.testHooks) {
        TestHookRoutes::registerRoutes(api);
    }
    SessionApi::registerRoutes(api);
    ChatApi::registerRoutes(api);
    GroupApi::registerRoutes(api);
    MessageReads::registerRoutes(api);
    MessageApi::registerRoutes(api);
    FeedApi::registerRoutes(api);
    UserApi::registerRoutes(api);
    api.addFallbacks();
    FileRoutes::registerRoutes(router, context);
}
