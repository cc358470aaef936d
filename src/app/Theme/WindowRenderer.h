#pragma once

#include "Platform/RendererChoice.h"

#include <QString>
#include <optional>

// How this program's windows draw: the scene graph renderer chosen for the machine (or by the
// --renderer option) and glyphs rasterized by the font engine. Applied before the first window.
namespace WindowRenderer {

// The choice made and applied for an option value (empty: the machine decides); nothing for a value
// that names no renderer.
std::optional<RendererChoice> apply(const QString &option);

} // namespace WindowRenderer
