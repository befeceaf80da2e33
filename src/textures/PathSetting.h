#pragma once

#include <string>
#include <string_view>

#include "platform/core/Component.h"

namespace game {

// Where pictures that the scene does not refer to live, and how a designer's project path
// ("Assets/Art/Resources/Icons/hat 1.png") becomes the resource key the store loads
// ("Icons/hat 1").
class PathSetting : public platform::Component {
public:
    // The resource folder's name with its trailing slash.
    static constexpr std::string_view resFolder = "Resources/";

    // The icons sub-folder of the resource folder; a setting only, nothing reads it.
    std::string iconsPaths = "Icons/";

    // Replaces `path` with its resource key: what follows the first "Resources/" in it, with
    // every ".png" and then every ".jpg" taken out wherever they stand (case-sensitive, so
    // ".PNG" stays). A path without "Resources/" is taken as a key already and only loses its
    // extensions.
    static void MakeImageResourcePath(std::string& path);

    static void Reflect(platform::ClassBuilder<PathSetting>& c) {
        c.Name("PathSetting").Base<platform::Component>();
        c.Field<&PathSetting::iconsPaths>("iconsPaths");
    }
};

}  // namespace game
