#pragma once

#include "Entities/AppInfo.h"

#include <QString>

#include <optional>

enum class TextLanguage { english, german };

// The language of the current text set: German when the first of the system's preferred languages
// that the application speaks is German, else English.
TextLanguage currentTextLanguage();

// The texts of the version dialog, for the version held by the update manager (nothing when the
// installed version is current).
QString versionDialogTitle(const std::optional<AppInfo> &info, TextLanguage language);
QString versionDialogText(const std::optional<AppInfo> &info, TextLanguage language);

// The same in the language of the current text set.
QString versionDialogTitle(const std::optional<AppInfo> &info);
QString versionDialogText(const std::optional<AppInfo> &info);
