#pragma once

#include <QString>

#include <optional>

// The password of the command line's user: TAVUNA_PASSWORD, or else asked for on the terminal
// without echo. Nothing when neither is available.
std::optional<QString> readPassword(const QString &user);
