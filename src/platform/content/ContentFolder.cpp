/*
 * Turns scene names and template keys into file paths, and lists the names found on disk. The path
 * functions and the log name functions share FileName, so a log line and the path it speaks of
 * agree on folder and extension. KeysBelow does the reverse mapping for the two listing functions.
 */
#include "platform/content/ContentFolder.h"

#include <algorithm>

namespace platform {
namespace {

constexpr std::string_view kScenes = "Scenes";
constexpr std::string_view kTemplates = "Templates";
constexpr std::string_view kExtension = ".json";

std::string FileName(std::string_view folder, std::string_view key) {
    std::string out(folder);
    out += '/';
    out += key;
    out += kExtension;
    return out;
}

// Keys of the .json files below `folder`, with '/' between folders and without the extension.
std::vector<std::string> KeysBelow(const std::filesystem::path& folder) {
    std::vector<std::string> keys;
    std::error_code ec;
    // A folder that does not exist gives an empty list, the same as a folder without content
    // files.
    if (!std::filesystem::is_directory(folder, ec)) {
        return keys;
    }
    auto it = std::filesystem::recursive_directory_iterator(folder, ec);
    for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        if (!it->is_regular_file(ec) || p.extension() != kExtension) {
            continue;
        }
        // Below "Scenes", the file "Scenes/Maps/Town.json" becomes "Maps/Town"; generic_string
        // writes '/' on every platform, as keys need.
        std::filesystem::path relative = p.lexically_relative(folder);
        relative.replace_extension();
        keys.push_back(relative.generic_string());
    }
    // Directories are walked in an unspecified order, so sorting is what makes the list
    // repeatable.
    std::sort(keys.begin(), keys.end());
    return keys;
}

}  // namespace

std::filesystem::path ContentFolder::ScenePath(std::string_view sceneName) const {
    return root_ / FileName(kScenes, sceneName);
}

std::filesystem::path ContentFolder::TemplatePath(std::string_view templateKey) const {
    return root_ / FileName(kTemplates, templateKey);
}

std::string ContentFolder::SceneFileName(std::string_view sceneName) {
    return FileName(kScenes, sceneName);
}

std::string ContentFolder::TemplateFileName(std::string_view templateKey) {
    return FileName(kTemplates, templateKey);
}

std::vector<std::string> ContentFolder::SceneNames() const {
    return KeysBelow(root_ / kScenes);
}

std::vector<std::string> ContentFolder::TemplateKeys() const {
    return KeysBelow(root_ / kTemplates);
}

}  // namespace platform
