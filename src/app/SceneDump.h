#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace platform {
class ContentIndex;
class ResourceStore;
class World;
}  // namespace platform

namespace app {

// Where names for references come from; both may be null.
struct SceneDumpNames {
    const platform::ContentIndex* contentIndex = nullptr;  // template objects by template key
    const platform::ResourceStore* resources = nullptr;    // assets by resource key
};

// The live scene as a developer inspects it when a scene misbehaves: the scene's name, the
// frame, game time, device platform and screen; every object with its
// name, tag, active flags, world and local position, components and children in order; every
// component with its class, enabled flag and all its reflected fields (saved or not, with
// their visibility). References are written readably: objects by name path ("Canvas/Panel"),
// components by object path and class, assets by resource key. Format in docs/automation.md.
nlohmann::ordered_json DumpScene(const platform::World& world, const SceneDumpNames& names);

// Writes DumpScene to `file` (creating missing folders). Returns false and says why in
// `problem` when the file cannot be written.
bool WriteSceneDump(const platform::World& world, const SceneDumpNames& names,
                    const std::filesystem::path& file, std::string& problem);

}  // namespace app
