/*
 * Checks how a system's locale name is brought into the underscore form, with fallbacks for names
 * that give no language, and that setting the default locale also changes ICU's.
 */
#include "Localization/DefaultLocale.h"

#include <gtest/gtest.h>

namespace {

struct LocaleCase {
    const char *systemName;
    const char *expected;
};

class DefaultLocaleResolution : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(DefaultLocaleResolution, GivesTheUnderscoreForm) {
    const LocaleCase &example = GetParam();
    // resolve gets its input as an argument, so these cases leave the shared default alone.
    EXPECT_EQ(DefaultLocale::resolve(QString::fromUtf8(example.systemName)),
              QString::fromUtf8(example.expected));
}

// The first hyphen becomes an underscore and a two-letter region is put in capitals: de_at gives
// de_AT. Scripts keep their case, as zh-hans gives zh_hans, and later hyphens stay, as in
// sr_Latn-RS.
INSTANTIATE_TEST_SUITE_P(SystemNames, DefaultLocaleResolution,
                         ::testing::Values(LocaleCase{"de-DE", "de_DE"}, LocaleCase{"de-AT", "de_AT"},
                                           LocaleCase{"de_at", "de_AT"}, LocaleCase{"en_US", "en_US"},
                                           LocaleCase{"C", "en_ISO"}, LocaleCase{"und", "en_US"},
                                           LocaleCase{"", "en_US"}, LocaleCase{"de", "de"},
                                           LocaleCase{"en-u", "en-u"}, LocaleCase{"fil-ph", "fil_PH"},
                                           LocaleCase{"zh-Hans", "zh_Hans"}, LocaleCase{"zh-hans", "zh_hans"},
                                           LocaleCase{"sr-Latn-RS", "sr_Latn-RS"},
                                           LocaleCase{"english", "english"}));

TEST(DefaultLocale, IsEnglishUntilSetAndThenReachesIcu) {
    // Holds as long as nothing in this process has called set before.
    EXPECT_EQ(DefaultLocale::current(), QStringLiteral("en_US"));
    DefaultLocale::set(QStringLiteral("de_AT"));
    EXPECT_EQ(DefaultLocale::current(), QStringLiteral("de_AT"));
    // ICU formatters created without a locale of their own use this default.
    EXPECT_STREQ(icu::Locale::getDefault().getName(), "de_AT");
}

} // namespace
