/*
 * Holds the process's one appearance in a function-local static: current() creates the portal's on
 * first need, and install() swaps in another, handing ownership of the old one to the caller.
 */
#include "Platform/SystemAppearance.h"

#include "Platform/PortalSystemAppearance.h"

namespace {
std::unique_ptr<SystemAppearance> &installedAppearance() {
    static std::unique_ptr<SystemAppearance> appearance;
    return appearance;
}
} // namespace

SystemAppearance &SystemAppearance::current() {
    auto &appearance = installedAppearance();
    if (!appearance) {
        appearance = std::make_unique<PortalSystemAppearance>();
    }
    return *appearance;
}

std::unique_ptr<SystemAppearance> SystemAppearance::install(std::unique_ptr<SystemAppearance> appearance) {
    return std::exchange(installedAppearance(), std::move(appearance));
}
