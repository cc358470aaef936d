/*
 * Looks up element sizes in the theme current at each call, and repeats the owner's change signal.
 */
#include "ThemeElements.h"

#include "QmlTheme.h"
#include "Service/SettingsManager.h"

ThemeElements::ThemeElements(QmlTheme *owner)
    : QObject(owner) {
    connect(owner, &QmlTheme::changed, this, &ThemeElements::changed);
}

qreal ThemeElements::value(ATheme::Elements element) {
    return SettingsManager::theme()->getElementSize(element);
}
