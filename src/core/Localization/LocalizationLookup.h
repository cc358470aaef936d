#pragma once

#include "Localization/AppLocalizations.h"

#include <memory>
#include <stdexcept>

// A locale whose language has no text set.
class UnsupportedLocaleError : public std::runtime_error {
public:
    explicit UnsupportedLocaleError(const QString &locale);
};

// The text set for a locale's canonical language: "de" German, "en" English; anything else throws
// UnsupportedLocaleError.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &locale);

// The text set of the process-wide default locale's language, for work without a window (desktop
// notifications at start-up). Throws UnsupportedLocaleError; the caller logs it and goes on.
std::unique_ptr<AppLocalizations> initBackgroundTranslation();
