/*
 * Picks one upright and one italic font file from the content folder and opens them as a single
 * rasterizer, logging why when it returns null.
 */
#include "app/GameFonts.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "platform/base/Log.h"

namespace app {
namespace {

bool NamesItalics(std::string name) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char of a non-ASCII name can hold.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return name.find("italic") != std::string::npos || name.find("oblique") != std::string::npos;
}

}  // namespace

std::unique_ptr<platform::FreeTypeTextRasterizer> OpenGameFonts(
    const std::filesystem::path& contentDir) {
    const std::filesystem::path folder = contentDir / "Resources" / "Fonts";
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a missing folder yields no entries instead of throwing, and so ends at
    // the "no font" line below.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".ttf") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes the first match per slot repeatable.
    std::sort(files.begin(), files.end());
    std::filesystem::path regular;
    std::filesystem::path italic;
    for (const std::filesystem::path& file : files) {
        std::filesystem::path& slot = NamesItalics(file.filename().string()) ? italic : regular;
        if (slot.empty()) {
            slot = file;
        }
    }
    if (regular.empty()) {
        platform::Log::InfoF("There is no font in {}: texts are not drawn", folder.string());
        return nullptr;
    }
    std::string problem;
    auto fonts = platform::FreeTypeTextRasterizer::Open(regular, italic, problem);
    if (!fonts) {
        platform::Log::ErrorF("{}: texts are not drawn", problem);
    }
    return fonts;
}

}  // namespace app
