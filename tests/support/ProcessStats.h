#pragma once

#include <sys/types.h>

#include <cstddef>

// Memory and processor time of a running process of this machine, read from /proc, so that a test
// or a benchmark can bound what the service spends.
namespace ProcessStats {

size_t residentBytes(pid_t pid);
// The highest resident size since the process started or since resetPeak().
size_t peakResidentBytes(pid_t pid);
void resetPeak(pid_t pid);
// User and system time together.
double cpuSeconds(pid_t pid);

constexpr double mebibytes(size_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace ProcessStats
