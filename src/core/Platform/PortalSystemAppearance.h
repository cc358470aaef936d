#pragma once

#include "Platform/SystemAppearance.h"

#include <QDBusConnection>

// Reads "color-scheme" of the freedesktop settings portal (1 means dark). No bus, no portal or any
// other answer counts as light.
class PortalSystemAppearance : public SystemAppearance {
public:
    PortalSystemAppearance();
    explicit PortalSystemAppearance(QDBusConnection connection);

    Brightness brightness() override;

private:
    QDBusConnection _connection;
};
