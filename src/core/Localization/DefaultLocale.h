#pragma once

#include <QString>
#include <unicode/locid.h>

// The process-wide default locale: the one date formatting and the window-less text lookup read.
// Start-up resolves it once from the operating system's locale name; until then it is "en_US".
class DefaultLocale {
public:
    // The underscore form of a locale name: de-DE becomes de_DE, "C" becomes "en_ISO", a name of at
    // most four characters stays as it is; otherwise a hyphen or underscore as third or else fourth
    // character splits language and the rest, which is upper-cased when shorter than four characters.
    static QString canonicalize(const QString &name);
    // canonicalize(), with "en_US" for an undetermined ("und") or empty name.
    static QString resolve(const QString &systemName);

    // Sets the default locale of the process, ICU's included.
    static void set(const QString &canonicalName);
    static QString current();
    static icu::Locale icuLocale();
};
