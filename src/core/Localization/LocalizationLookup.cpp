/*
 * Creates the text set for a locale name, owned by the caller, after reducing the name to its
 * canonical language so that regions and deprecated codes need no cases of their own.
 */
#include "Localization/LocalizationLookup.h"

#include "Localization/DefaultLocale.h"

UnsupportedLocaleError::UnsupportedLocaleError(const QString &locale)
    : std::runtime_error(
          QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". "
                         "Choose one of the supported languages (%2) or add a translation file "
                         "for it to the translations folder and the build.")
              .arg(locale, AppLocalizations::supportedLanguages().join(QStringLiteral(", ")))
              .toStdString()) {}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const QString &locale) {
    const QString language = AppLocalizations::canonicalLanguageCode(locale);
    if (language == QLatin1String("de"))
        return std::make_unique<AppLocalizationsDe>();
    if (language == QLatin1String("en"))
        return std::make_unique<AppLocalizationsEn>();
    // Carries the name as it was passed in, not the canonical code, which may be empty.
    throw UnsupportedLocaleError(locale);
}

std::unique_ptr<AppLocalizations> initBackgroundTranslation() {
    const QString locale = DefaultLocale::current();
    // "de_DE" gives "de" and "en_ISO" gives "en"; a name without an underscore is passed on whole.
    return lookupAppLocalizations(locale.section(QLatin1Char('_'), 0, 0));
}
