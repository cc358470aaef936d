#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <memory>

// One set of the application's texts: English, the source language written in the code, or
// German, compiled from translations/tavuna_de.ts. The process uses one set at a time; installing
// it makes tr() in C++ and qsTr() in QML answer with its texts.
class AppLocalizations {
    Q_DECLARE_TR_FUNCTIONS(AppLocalizations)

public:
    virtual ~AppLocalizations() = default;

    // "en" or "de".
    virtual QString languageCode() const = 0;
    bool isEnglish() const { return languageCode() == QLatin1String("en"); }
    // The text of this set for an English source text; the source text where none is known.
    virtual QString text(const char *context, const char *sourceText) const = 0;

    // Label of the action that brings the application to the front from a desktop notification.
    QString platform_notification_action() const;

    // The supported languages, English first: it is also the fallback.
    static QStringList supportedLanguages();
    // The preferred ISO 639 code of a locale's language ("iw" gives "he", "de-AT" gives "de").
    static QString canonicalLanguageCode(const QString &locale);
    static bool isSupported(const QString &locale);
    // The first preferred locale whose language is supported decides; none gives English.
    static QString resolveLanguage(const QStringList &preferredLocales);

    // The set of the process; English until one is installed.
    static const AppLocalizations &current();
    // Makes a set the one of the process, replacing the translator of the previous one.
    static void install(std::unique_ptr<AppLocalizations> localizations);
    // Chooses the set from the system's preferred languages and installs it.
    static void installForSystem();

protected:
    virtual void installTranslator() {}
    virtual void removeTranslator() {}
};

class AppLocalizationsEn : public AppLocalizations {
public:
    QString languageCode() const override { return QStringLiteral("en"); }
    QString text(const char *context, const char *sourceText) const override;
};

class AppLocalizationsDe : public AppLocalizations {
public:
    // Where the build puts the compiled German texts.
    static constexpr auto translationFile = ":/i18n/tavuna_de.qm";

    AppLocalizationsDe();
    QString languageCode() const override { return QStringLiteral("de"); }
    QString text(const char *context, const char *sourceText) const override;

protected:
    void installTranslator() override;
    void removeTranslator() override;

private:
    QTranslator _translator;
    // The toolkit's own texts (dialog buttons, file filters), installed with the application's.
    QTranslator _toolkitTranslator;
};
