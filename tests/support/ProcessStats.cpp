/*
 * Reads its figures afresh from the text files under /proc at each call and keeps nothing in
 * between. The two memory readers share one line search, while processor time comes from counting
 * fields.
 */
#include "ProcessStats.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

size_t statusKibibytes(pid_t pid, const std::string &field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            // stoull skips the blanks and stops at the unit; 2048 kB comes back as 2097152 bytes.
            return std::stoull(line.substr(field.size() + 1)) * 1024;
        }
    }
    // Also the result when the file cannot be opened.
    return 0;
}

} // namespace

size_t ProcessStats::residentBytes(pid_t pid) {
    return statusKibibytes(pid, "VmRSS");
}

size_t ProcessStats::peakResidentBytes(pid_t pid) {
    return statusKibibytes(pid, "VmHWM");
}

void ProcessStats::resetPeak(pid_t pid) {
    // "5" sets the peak back to the current resident size.
    std::ofstream("/proc/" + std::to_string(pid) + "/clear_refs") << "5";
}

double ProcessStats::cpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0;
    unsigned long long system = 0;
    // The first field after the parenthesis is number 3, so 14 and 15 are user and system clock
    // ticks.
    for (int index = 3; fields >> field; ++index) {
        if (index == 14) {
            user = std::stoull(field);
        } else if (index == 15) {
            system = std::stoull(field);
            break;
        }
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}
