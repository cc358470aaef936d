#pragma once

#include <QString>

// The version of this build and the platform name the service knows its downloads by.
inline QString appVersion() {
    return QStringLiteral(TAVUNA_VERSION);
}

inline QString appPlatform() {
    return QStringLiteral("windows");
}
