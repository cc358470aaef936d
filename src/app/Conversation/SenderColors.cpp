#include "SenderColors.h"

#include <array>

namespace {
// Neighbouring ids get different hues; the two palettes keep the same hue at each place.
constexpr std::array<QRgb, SenderColors::paletteSize> onLight{
    0xFFC62828, // red
    0xFF1565C0, // blue
    0xFF2E7D32, // green
    0xFF8E24AA, // purple
    0xFFBF360C, // deep orange
    0xFF00695C, // teal
    0xFFAD1457, // pink
    0xFF4E5BA6, // indigo
};
constexpr std::array<QRgb, SenderColors::paletteSize> onDark{
    0xFFEF9A9A, 0xFF90CAF9, 0xFFA5D6A7, 0xFFCE93D8, 0xFFFFAB91, 0xFF80CBC4, 0xFFF48FB1, 0xFF9FA8DA,
};
} // namespace

QColor SenderColors::at(int index, bool dark) {
    const int place = ((index % paletteSize) + paletteSize) % paletteSize;
    return QColor::fromRgba(dark ? onDark.at(place) : onLight.at(place));
}

QColor SenderColors::of(qint64 userId, bool dark) {
    return at(int(((userId % paletteSize) + paletteSize) % paletteSize), dark);
}
