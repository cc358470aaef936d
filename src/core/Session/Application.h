#pragma once

#include <QCoro/QCoroTask>

// What the main window starts once it is built: with stored credentials, a login, a full fetch of
// all stores, the update timer, the notification permission and the version check.
class Application {
public:
    static QCoro::Task<void> init();
};
