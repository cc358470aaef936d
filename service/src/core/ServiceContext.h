#pragma once

#include "core/ChangeNotifier.h"
#include "core/Options.h"
#include "core/Scheduler.h"
#include "core/WorkBudget.h"
#include "files/FileStore.h"
#include "storage/Database.h"

#include <ctime>

class LoginThrottle;
class TestHooks;

// What every part of the service shares: configuration, the database, files on disk, the change
// notifier of the long poll, the scheduler of delayed work, the login throttle, the budget of
// uploads and the pools of work that must not take every worker. One instance lives in main() for the life of
// the process.
struct ServiceContext {
    const Options &options;
    Database &database;
    FileStore &files;
    ChangeNotifier &changes;
    TestHooks &hooks;
    Scheduler &scheduler;
    LoginThrottle &logins;
    UploadBudget &uploads;
    WorkPool &images;    // decoding, scaling and encoding pictures
    WorkPool &bulkReads; // increments of messages and chats

    static int64_t currentTime() { return static_cast<int64_t>(std::time(nullptr)); }
};
