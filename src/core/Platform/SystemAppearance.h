#pragma once

#include <memory>

enum class Brightness { light, dark };

// The platform's light or dark appearance.
class SystemAppearance {
public:
    virtual ~SystemAppearance() = default;

    // The appearance start-up installed, or else the desktop's settings portal.
    static SystemAppearance &current();
    // Installs the appearance the process uses (nullptr: the settings portal); returns the previous one.
    static std::unique_ptr<SystemAppearance> install(std::unique_ptr<SystemAppearance> appearance);

    virtual Brightness brightness() = 0;
};
