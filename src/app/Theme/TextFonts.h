#pragma once

// The window's fonts: the text font without emoji, then the colour emoji font, then the system's
// own. Installed as the application's font before the first window, so that every text (messages,
// reaction chips, the emoji row, lists) draws emoji in colour and the rest as plain text.
namespace TextFonts {
inline constexpr auto textFamily = "Tavuna Text";
inline constexpr auto emojiFamily = "Noto Color Emoji";

// False (and logged) when the bundled text font could not be registered; the system's fonts stay.
bool install();
} // namespace TextFonts
