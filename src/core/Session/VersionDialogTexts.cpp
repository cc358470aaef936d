/*
 * Builds the title and body of the version dialog in English or German. Without a version info the
 * texts say that the installed version is current, with one they announce the new version. The
 * overloads without a language ask for the system's preferred languages on each call and pass the
 * result on.
 */
#include "Session/VersionDialogTexts.h"

#include "Session/AppVersion.h"

#include <QLocale>

TextLanguage currentTextLanguage() {
    // The list is in order of preference and the first match decides: French, German, English
    // gives German. A list with neither language falls through to English.
    for (const QString &name : QLocale::system().uiLanguages()) {
        const QLocale::Language language = QLocale(name).language();
        if (language == QLocale::German) {
            return TextLanguage::german;
        }
        if (language == QLocale::English) {
            return TextLanguage::english;
        }
    }
    return TextLanguage::english;
}

QString versionDialogTitle(const std::optional<AppInfo> &info, TextLanguage language) {
    // Whatever is not English gets the German text, so a further language needs its own branch
    // here and in versionDialogText.
    const bool english = language == TextLanguage::english;
    if (!info) {
        return english ? QStringLiteral("Your version is up-to-date")
                       : QStringLiteral("Ihre Version ist aktuell");
    }
    return english ? QStringLiteral("New Version available!") : QStringLiteral("Neue Version verfügbar!");
}

QString versionDialogText(const std::optional<AppInfo> &info, TextLanguage language) {
    const bool english = language == TextLanguage::english;
    if (!info) {
        return english ? QStringLiteral("There is no new version available")
                       : QStringLiteral("Es ist keine neuere Version verfügbar");
    }
    // A missing field becomes an empty text: its label stays, with nothing behind it.
    const QString downloadUrl = info->downloadUrl().value_or(QString());
    const QString version = info->version().value_or(QString());
    const QString infoUrl = info->infoUrl().value_or(QString());
    if (english) {
        return QStringLiteral("A new version of the tavuna app is available. You can download it here: ") +
               downloadUrl + QStringLiteral("\n\nCurrent version: ") + appVersion() +
               QStringLiteral("\nNew version: ") + version +
               QStringLiteral("\n\nAdditional information are available here: ") + infoUrl;
    }
    return QStringLiteral("Es ist eine neue Version der tavuna App verfügbar. Sie können diese hier "
                          "herunterladen:\n\n") +
           downloadUrl + QStringLiteral("\n\nAktuelle Version: ") + appVersion() +
           QStringLiteral("\nNeue Version: ") + version +
           QStringLiteral("\n\nWeitere Informationen finden sie hier:\n") + infoUrl;
}

QString versionDialogTitle(const std::optional<AppInfo> &info) {
    return versionDialogTitle(info, currentTextLanguage());
}

QString versionDialogText(const std::optional<AppInfo> &info) {
    return versionDialogText(info, currentTextLanguage());
}
