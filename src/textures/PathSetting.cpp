/*
 * Edits a path in place into its resource key: the folder prefix goes first, then the image
 * extensions.
 */
#include "textures/PathSetting.h"

namespace game {

namespace {

void RemoveEvery(std::string& text, std::string_view part) {
    // The search resumes at the cut, where the following text has moved up: "a.png.png" becomes
    // "a".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at)) {
        text.erase(at, part.size());
    }
}

}  // namespace

void PathSetting::MakeImageResourcePath(std::string& path) {
    if (const size_t at = path.find(resFolder); at != std::string::npos) {
        path.erase(0, at + resFolder.size());
    }
    RemoveEvery(path, ".png");
    RemoveEvery(path, ".jpg");
}

}  // namespace game
