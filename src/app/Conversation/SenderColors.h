#pragma once

#include <QColor>

// The colour of a person's name in group conversations: taken from the user id, so that it is the
// same in every chat and every run, from a palette chosen to stay readable on the page in each
// theme (darker shades on the light page, lighter ones on the dark page).
namespace SenderColors {

inline constexpr int paletteSize = 8;

QColor of(qint64 userId, bool dark);
// The palette of a theme, in the order user ids pick from it.
QColor at(int index, bool dark);

} // namespace SenderColors
