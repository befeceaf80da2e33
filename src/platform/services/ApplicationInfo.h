#pragma once

#include <filesystem>
#include <string>

namespace platform {

class World;

// What the platform reports about the app itself, a world service
// (ServiceAttachment(world, applicationInfo)).
struct ApplicationInfo {
    // The name the player sees under the app's icon.
    std::string productName;
    // The app's own writable folder, kept between runs (--data-dir).
    std::filesystem::path persistentDataPath;

    // By the info attached to `world`; empty without one.
    static std::string ProductNameOf(const World& world);
    static std::filesystem::path PersistentDataPathOf(const World& world);
};

}  // namespace platform
