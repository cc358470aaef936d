/*
 * Keeps the one set of texts the process uses and connects it to Qt's translators.
 * installForSystem() reduces the system's languages to a supported code, looks up the matching set
 * and passes it to install(), which swaps it for the previous one. The set sits in a
 * function-local static that current() and install() share without a lock, so calls to them must
 * not overlap on different threads.
 */
#include "Localization/AppLocalizations.h"

#include "Localization/LocalizationLookup.h"
#include "Logging/LogCategories.h"

#include <QLibraryInfo>
#include <QLocale>
#include <unicode/locid.h>

namespace {
std::unique_ptr<AppLocalizations> &installedLocalizations() {
    static std::unique_ptr<AppLocalizations> localizations;
    return localizations;
}
} // namespace

QString AppLocalizations::platform_notification_action() const {
    // QT_TRANSLATE_NOOP only marks the literal for extraction; the lookup happens in text(), so
    // both context names must agree.
    return text("AppLocalizations", QT_TRANSLATE_NOOP("AppLocalizations", "open tavuna"));
}

QStringList AppLocalizations::supportedLanguages() {
    return {QStringLiteral("en"), QStringLiteral("de")};
}

QString AppLocalizations::canonicalLanguageCode(const QString &locale) {
    // createCanonical applies the alias table of the language subtag registry; uloc_canonicalize
    // would keep deprecated codes such as "iw".
    const icu::Locale canonical = icu::Locale::createCanonical(locale.toUtf8().constData());
    // An unusable name gives an empty code, which no supported language equals, so callers treat
    // it as unsupported.
    if (canonical.isBogus())
        return {};
    return QString::fromLatin1(canonical.getLanguage());
}

bool AppLocalizations::isSupported(const QString &locale) {
    return supportedLanguages().contains(canonicalLanguageCode(locale));
}

// For "fr-FR", "de-AT", "en" the result is "de": French is skipped, "de-AT" reduces to "de", and
// "en" is not looked at.
QString AppLocalizations::resolveLanguage(const QStringList &preferredLocales) {
    for (const QString &locale : preferredLocales) {
        QString language = canonicalLanguageCode(locale);
        if (supportedLanguages().contains(language))
            return language;
    }
    return supportedLanguages().first();
}

const AppLocalizations &AppLocalizations::current() {
    auto &localizations = installedLocalizations();
    // The English set needs no installTranslator() call here, since it inherits the empty one. The
    // returned reference is valid until the next install() destroys the set.
    if (!localizations)
        localizations = std::make_unique<AppLocalizationsEn>();
    return *localizations;
}

void AppLocalizations::install(std::unique_ptr<AppLocalizations> localizations) {
    auto &installed = installedLocalizations();
    // The assignment below destroys the previous set together with its translators, so they are
    // taken out of the application first.
    if (installed)
        installed->removeTranslator();
    installed = std::move(localizations);
    // Installing null leaves no set, and current() then creates the English one on demand.
    if (installed)
        installed->installTranslator();
}

void AppLocalizations::installForSystem() {
    const QStringList preferred = QLocale::system().uiLanguages();
    const QString language = resolveLanguage(preferred);
    qCDebug(lcLocale).noquote()
        << QStringLiteral("languages: %1, using %2").arg(preferred.join(QLatin1Char(',')), language);
    install(lookupAppLocalizations(language));
}

QString AppLocalizationsEn::text(const char *, const char *sourceText) const {
    return QString::fromUtf8(sourceText);
}

AppLocalizationsDe::AppLocalizationsDe() {
    if (!_translator.load(QString::fromLatin1(translationFile)))
        qCWarning(lcLocale).noquote() << QStringLiteral("could not load the German texts from %1")
                                             .arg(QString::fromLatin1(translationFile));
    const QString toolkitDirectory = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!_toolkitTranslator.load(QStringLiteral("qt_de"), toolkitDirectory))
        qCWarning(lcLocale).noquote()
            << QStringLiteral("could not load the toolkit's German texts from %1").arg(toolkitDirectory);
}

QString AppLocalizationsDe::text(const char *context, const char *sourceText) const {
    // Asks this set's own translator, not the application, so it also works for a set that was
    // never installed.
    const QString translated = _translator.translate(context, sourceText);
    return translated.isEmpty() ? QString::fromUtf8(sourceText) : translated;
}

void AppLocalizationsDe::installTranslator() {
    QCoreApplication::installTranslator(&_toolkitTranslator);
    // Installed last, so it is asked first: the application's own wording wins.
    QCoreApplication::installTranslator(&_translator);
}

void AppLocalizationsDe::removeTranslator() {
    QCoreApplication::removeTranslator(&_translator);
    QCoreApplication::removeTranslator(&_toolkitTranslator);
}
