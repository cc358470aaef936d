#pragma once

#include <QColor>
#include <QFont>

// A text style as views use it: the font size is already scaled; the family is the toolkit's default.
struct TextStyle {
    double pixelSize = 0;
    bool bold = false;
    bool italic = false;
    // A multiple of the font size.
    double lineHeight = 1.0;
    QColor color;

    QFont font() const {
        QFont result;
        result.setPixelSize(qRound(pixelSize));
        result.setWeight(bold ? QFont::Bold : QFont::Normal);
        result.setItalic(italic);
        return result;
    }
};
