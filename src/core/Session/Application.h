#pragma once

#include <QCoro/QCoroTask>

// What the main window starts once it is built: with stored credentials, a login, a full fetch of
// all stores, the update timer, the notification permission and the version check.
class Application {
public:
    // With stored credentials, starts reading what the last run kept of the account, before the
    // window is built: the storage thread reads while QML loads, so the first frame can show the
    // cached chats. The next init() takes the reading over instead of starting its own.
    static void startReadingStore();
    static QCoro::Task<void> init();
};
