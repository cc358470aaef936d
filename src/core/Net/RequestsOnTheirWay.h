#pragma once

#include <chrono>

// Ends every request of the process that is still on its way (the held poll, a download, a call a
// screen started) and lets the coroutines awaiting them run to their end: at quit, while what they
// use still exists, instead of staying suspended past the end of the process. A coroutine that
// starts another request as it ends (a retry, its next step) sees that one ended too. False when
// requests were still running after `limit`.
bool endRequestsOnTheirWay(std::chrono::milliseconds limit);
