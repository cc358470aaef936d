/*
 * Checks the choice of a language from a list of preferences, the lookup of a text set by locale,
 * and the installation of a set for the whole process. An installed set outlasts the test that
 * installed it, so the tests that install German end by installing English, which the check of the
 * initial language relies on. The choice falls back to English when nothing fits, while the lookup
 * throws. Background translation joins the lookup to the locale kept in DefaultLocale.
 */
#include "Localization/AppLocalizations.h"
#include "Localization/DefaultLocale.h"
#include "Localization/LocalizationLookup.h"

#include <gtest/gtest.h>

namespace {

struct ResolutionCase {
    QStringList preferred;
    const char *expected;
};

class LanguageResolution : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(LanguageResolution, TakesTheFirstSupportedLanguageElseEnglish) {
    EXPECT_EQ(AppLocalizations::resolveLanguage(GetParam().preferred),
              QString::fromUtf8(GetParam().expected));
}

// The region is ignored, so "de-AT" gives "de". Order decides among supported languages: in fr,
// de-DE, en the first is skipped and "de" wins although "en" follows. Unsupported codes and an
// empty list end at "en".
INSTANTIATE_TEST_SUITE_P(
    PreferredLanguages, LanguageResolution,
    ::testing::Values(
        ResolutionCase{{QStringLiteral("de-AT")}, "de"}, ResolutionCase{{QStringLiteral("de-CH")}, "de"},
        ResolutionCase{{QStringLiteral("de")}, "de"}, ResolutionCase{{QStringLiteral("fr-FR")}, "en"},
        ResolutionCase{{QStringLiteral("iw")}, "en"}, ResolutionCase{{}, "en"},
        ResolutionCase{{QStringLiteral("fr"), QStringLiteral("de-DE"), QStringLiteral("en")}, "de"},
        ResolutionCase{{QStringLiteral("en-GB"), QStringLiteral("de")}, "en"}));

// A region is cut off after either a hyphen or an underscore, and the old code "iw" becomes "he"
// with or without one.
TEST(AppLocalizations, CanonicalLanguageCodesReplaceDeprecatedOnes) {
    EXPECT_EQ(AppLocalizations::canonicalLanguageCode(QStringLiteral("iw")), QStringLiteral("he"));
    EXPECT_EQ(AppLocalizations::canonicalLanguageCode(QStringLiteral("iw-IL")), QStringLiteral("he"));
    EXPECT_EQ(AppLocalizations::canonicalLanguageCode(QStringLiteral("de-AT")), QStringLiteral("de"));
    EXPECT_EQ(AppLocalizations::canonicalLanguageCode(QStringLiteral("en_US")), QStringLiteral("en"));
    EXPECT_TRUE(AppLocalizations::isSupported(QStringLiteral("de_CH")));
    // A code can have a canonical form and still be unsupported, as there is no text set for it.
    EXPECT_FALSE(AppLocalizations::isSupported(QStringLiteral("iw")));
}

TEST(AppLocalizations, TheTwoSetsGiveTheirNotificationAction) {
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("en"))->platform_notification_action(),
              QStringLiteral("open tavuna"));
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("de"))->platform_notification_action(),
              QStringLiteral("tavuna öffnen"));
    EXPECT_TRUE(lookupAppLocalizations(QStringLiteral("en_US"))->isEnglish());
    EXPECT_EQ(lookupAppLocalizations(QStringLiteral("de_AT"))->languageCode(), QStringLiteral("de"));
}

TEST(AppLocalizations, AnUnsupportedLocaleIsAnErrorNamingIt) {
    try {
        lookupAppLocalizations(QStringLiteral("fr_FR"));
        // Reached only if the lookup returns; without it a missing exception would let the test
        // pass unnoticed.
        FAIL() << "French has no text set";
    } catch (const UnsupportedLocaleError &error) {
        // Compares the beginning only, so the message may go on with further advice. The locale is
        // quoted as it was asked for, region included.
        EXPECT_TRUE(QString::fromUtf8(error.what())
                        .startsWith(QStringLiteral(
                            "AppLocalizations.delegate failed to load unsupported locale \"fr_FR\".")))
            << error.what();
    }
    EXPECT_THROW(lookupAppLocalizations(QStringLiteral("iw")), UnsupportedLocaleError);
}

TEST(AppLocalizations, InstallingASetTranslatesTheWholeProcessAndCanBeUndone) {
    EXPECT_TRUE(AppLocalizations::current().isEnglish());
    AppLocalizations::install(lookupAppLocalizations(QStringLiteral("de")));
    EXPECT_EQ(AppLocalizations::current().languageCode(), QStringLiteral("de"));
    // Goes through Qt's own translation call, with the English text as the key, to show that the
    // set reaches code that does not use AppLocalizations directly.
    EXPECT_EQ(QCoreApplication::translate("AppLocalizations", "open tavuna"),
              QStringLiteral("tavuna öffnen"));

    AppLocalizations::install(lookupAppLocalizations(QStringLiteral("en")));
    // Getting the key back shows that the German texts no longer apply.
    EXPECT_EQ(QCoreApplication::translate("AppLocalizations", "open tavuna"), QStringLiteral("open tavuna"));
}

// The toolkit's dialogs and controls speak the application's language too.
TEST(AppLocalizations, TheGermanSetBringsTheToolkitsOwnTexts) {
    // Context and English text together form the key Qt looks up, so both must match the toolkit's
    // own spelling exactly, down to the "(*)".
    struct ToolkitText {
        const char *context;
        const char *english;
        const char *german;
    };
    const ToolkitText texts[] = {{"QPlatformTheme", "Cancel", "Abbrechen"},
                                 {"QPlatformTheme", "Open", "Öffnen"},
                                 {"QFileDialog", "All Files (*)", "Alle Dateien (*)"}};
    AppLocalizations::install(lookupAppLocalizations(QStringLiteral("de")));
    for (const ToolkitText &text : texts)
        EXPECT_EQ(QCoreApplication::translate(text.context, text.english), QString::fromUtf8(text.german));
    // The application's own texts still come from its own set.
    EXPECT_EQ(QCoreApplication::translate("AppLocalizations", "open tavuna"),
              QStringLiteral("tavuna öffnen"));

    // Besides restoring the language for later tests, this shows that the toolkit's German texts
    // are withdrawn along with the application's.
    AppLocalizations::install(lookupAppLocalizations(QStringLiteral("en")));
    for (const ToolkitText &text : texts)
        EXPECT_EQ(QCoreApplication::translate(text.context, text.english), QString::fromUtf8(text.english));
}

TEST(AppLocalizations, BackgroundTranslationFollowsTheDefaultLocale) {
    // Set before the call, since initBackgroundTranslation takes no argument and reads the locale
    // from here. The region plays no part: "de_AT" gives the German set and "en_ISO" the English
    // one.
    DefaultLocale::set(QStringLiteral("de_AT"));
    EXPECT_EQ(initBackgroundTranslation()->platform_notification_action(), QStringLiteral("tavuna öffnen"));
    DefaultLocale::set(QStringLiteral("en_ISO"));
    EXPECT_EQ(initBackgroundTranslation()->platform_notification_action(), QStringLiteral("open tavuna"));
    // Unlike resolveLanguage, which would answer "en" for French, this path has no fallback and
    // passes the lookup's error on.
    DefaultLocale::set(QStringLiteral("fr_FR"));
    EXPECT_THROW(initBackgroundTranslation(), UnsupportedLocaleError);
}

} // namespace
