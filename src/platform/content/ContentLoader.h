#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/content/ContentFileReader.h"
#include "platform/content/ContentFolder.h"
#include "platform/content/ContentIndex.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace platform {

// Builds scenes and templates from a content folder's files into one world.
//
// A scene's objects are all created and every field is set before its roots are spawned, so
// that no Awake sees a half-read scene. Templates are loaded on first use (also when a file
// being read refers to one), kept with World::KeepAsTemplate and shared: one copy per key.
// Content errors are logged one line each and loading carries on; only a file that cannot be
// read or parsed stops, with one line naming it (and the line and column of broken JSON).
class ContentLoader final : private content::TemplateSource {
public:
    ContentLoader(World& world, const ClassRegistry& classes, ResourceStore& resources,
                  ContentFolder folder);
    ContentLoader(const ContentLoader&) = delete;
    ContentLoader& operator=(const ContentLoader&) = delete;

    // Builds Scenes/<name>.json into the world and spawns its roots. Returns false when the
    // file is missing, unreadable or not a content file (after one error line).
    bool LoadScene(std::string_view name);
    // The root of Templates/<key>.json, loaded on first use; absent (after an error line)
    // when the template cannot be loaded.
    Ref<GameObject> LoadTemplate(std::string_view key);

    // For world.SetSceneLoader: world.LoadScene(name) then builds the scene through this
    // loader. The loader must outlive its use by the world.
    World::SceneLoader SceneLoader();

    // Where the objects built so far came from (file and id), for the writer.
    const ContentIndex& Index() const { return index_; }
    const ContentFolder& Folder() const { return folder_; }

private:
    struct LoadedTemplate {
        Ref<GameObject> root;
        std::unordered_map<int32_t, Ref<Object>> ids;
    };

    // TemplateSource, for references from the files being read.
    GameObject* TemplateRoot(const std::string& key, std::string& problem) override;
    Object* TemplateObject(const std::string& key, int32_t id, std::string& problem) override;

    const LoadedTemplate* FindOrLoadTemplate(const std::string& key, std::string& problem);
    void Record(const content::ContentFileReader& reader, const std::string& source,
                bool inTemplate);
    content::ContentFileReader::Services ReaderServices();

    World& world_;
    const ClassRegistry& classes_;
    ResourceStore& resources_;
    ContentFolder folder_;
    ContentIndex index_;
    std::unordered_map<std::string, LoadedTemplate> templates_;
    // Template files that exist but could not be read: reported once, not read again.
    std::unordered_set<std::string> brokenTemplates_;
    int templateNesting_ = 0;
};

}  // namespace platform
