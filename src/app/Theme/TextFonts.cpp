/*
 * Registers both bundled text faces with Qt, then rebuilds the application font with their family
 * first, the emoji family second and the previous family last.
 */
#include "TextFonts.h"

#include "Logging/LogCategories.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>

bool TextFonts::install() {
    for (const char *face : {":/fonts/TavunaText-Regular.ttf", ":/fonts/TavunaText-Bold.ttf"}) {
        if (QFontDatabase::addApplicationFont(QString::fromLatin1(face)) < 0) {
            qCWarning(lcUi).noquote() << "the text font could not be loaded from" << face;
            return false;
        }
    }
    // Starting from the current font keeps its size and weight.
    QFont font = QGuiApplication::font();
    const QString systemFamily = font.family();
    font.setFamilies({QString::fromLatin1(textFamily), QString::fromLatin1(emojiFamily), systemFamily});
    QGuiApplication::setFont(font);
    return true;
}
