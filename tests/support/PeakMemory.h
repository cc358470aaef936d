#pragma once

#include <QtGlobal>

// Peak resident memory, as the kernel counts it, for bounds on what a hostile input may cost.
namespace PeakMemory {

// The highest resident set this process has had, in MiB.
qint64 ownMiB();
// The highest resident set of any child process this process has waited for, in MiB.
qint64 largestWaitedChildMiB();

} // namespace PeakMemory
