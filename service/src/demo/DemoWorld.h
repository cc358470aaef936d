#pragma once

#include "demo/DemoTimeline.h"
#include "files/FileStore.h"
#include "storage/Database.h"

#include <cstdint>
#include <random>
#include <vector>

// The state the parts of the demo seed share while they write.
struct DemoWorld {
    Transaction &tx;
    FileStore &files;
    DemoTimeline time;
    std::vector<int64_t> userIds; // in the order of the demo cast
    std::mt19937 random{20240611};

    int64_t user(size_t index) const { return userIds.at(index); }
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
};

// Parts of the seed, each in its own file.
class DemoChats {
public:
    static void seed(DemoWorld &world);
};

class DemoFeed {
public:
    static void seed(DemoWorld &world);
};
