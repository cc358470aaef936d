/*
 * Reads an element's size from the current theme on each call and passes the owner's change signal
 * on.
 */
#include "ThemeElements.h"

#include "QmlTheme.h"
#include "Settings/SettingsManager.h"

ThemeElements::ThemeElements(QmlTheme *owner)
    : QObject(owner) {
    connect(owner, &QmlTheme::changed, this, &ThemeElements::changed);
}

qreal ThemeElements::value(ATheme::Elements element) {
    return SettingsManager::theme()->getElementSize(element);
}
