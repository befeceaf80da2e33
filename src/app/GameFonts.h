#pragma once

#include <filesystem>
#include <memory>

#include "platform/backends/freetype/FreeTypeTextRasterizer.h"

namespace app {

// The game's fonts: the TrueType files in the content's Resources/Fonts folder, the one whose
// name says "Italic" or "Oblique" for italics and the first other one for upright text. Null
// (logged) when there is none or it cannot be opened: the game then runs without drawing text.
std::unique_ptr<platform::FreeTypeTextRasterizer> OpenGameFonts(
    const std::filesystem::path& contentDir);

}  // namespace app
