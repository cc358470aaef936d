#pragma once

#include <QString>

// How the desktop knows this application: the name of its launcher entry, icon and D-Bus name, and
// the object path derived from it.
namespace DesktopIdentity {
inline const QString applicationId = QStringLiteral("app.tavuna.desktop");
inline const QString objectPath = QStringLiteral("/app/tavuna/desktop");
// The launcher entry's file name.
inline const QString desktopFileName = applicationId + QStringLiteral(".desktop");
} // namespace DesktopIdentity
