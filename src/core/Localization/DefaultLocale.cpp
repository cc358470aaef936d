/*
 * Holds the process-wide locale name in one static string and turns system names into its
 * underscore form. set() stores the name before it updates ICU, because icuLocale() builds its
 * result from the stored name.
 */
#include "Localization/DefaultLocale.h"

namespace {
const QString fallbackLocale = QStringLiteral("en_US");

QString &storedLocale() {
    static QString name = fallbackLocale;
    return name;
}

bool isSeparator(QChar character) {
    return character == QLatin1Char('-') || character == QLatin1Char('_');
}
} // namespace

QString DefaultLocale::canonicalize(const QString &name) {
    if (name == QLatin1String("C"))
        return QStringLiteral("en_ISO");
    // Past this check the name has at least five characters, so at(2) and at(3) below are in
    // range.
    if (name.size() <= 4)
        return name;
    qsizetype separator = -1;
    if (isSeparator(name.at(2)))
        separator = 2;
    else if (isSeparator(name.at(3)))
        separator = 3;
    if (separator < 0)
        return name;
    const QString language = name.left(separator);
    QString region = name.mid(separator + 1);
    // "de-at" becomes "de_AT", while a four-letter script keeps its case: "zh-Hans" becomes
    // "zh_Hans".
    if (region.size() < 4)
        region = region.toUpper();
    return language + QLatin1Char('_') + region;
}

QString DefaultLocale::resolve(const QString &systemName) {
    QString canonical = canonicalize(systemName);
    if (canonical.isEmpty() || canonical == QLatin1String("und"))
        return fallbackLocale;
    return canonical;
}

void DefaultLocale::set(const QString &canonicalName) {
    storedLocale() = canonicalName;
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icuLocale(), status);
}

QString DefaultLocale::current() {
    return storedLocale();
}

icu::Locale DefaultLocale::icuLocale() {
    return icu::Locale(storedLocale().toUtf8().constData());
}
