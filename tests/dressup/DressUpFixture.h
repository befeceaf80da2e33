#pragma once

// The dress-up screen's fixture: the content folder tests/dressup/data (a scene with the
// interface, three tabs and the screen's camera; item and doll templates; tiny pictures),
// copied into a fresh temporary folder and loaded into a world with a settings store, scripted
// input and a hand-driven clock. A test may edit the scene before loading it, for instance to
// replace the three tabs by generated ones.
//
// Header-only, so that the dress-up benchmark builds the same scene.

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

// By its path: the benchmarks include this header without the tests' include folders.
#include "../support/TempFolder.h"
#include "app/GameHost.h"
#include "dressup/GameDressUp.h"
#include "platform/anim/Animator.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInputSource.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/settings/SettingsStore.h"
#include "wardrobe/Doll.h"
#include "wardrobe/EquippableItem.h"
#include "wardrobe/EquippableItemGroup.h"

namespace game::testing {

namespace fs = std::filesystem;
using json = nlohmann::json;

inline json ReadJsonFile(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return json::parse(in);
}

// A camera marker of a generated tab: an object below the group's object with a camera that
// never draws.
struct GeneratedMarker {
    glm::vec3 position{0.0f};
    float orthographicSize = 5.0f;
    bool active = true;
};

// A generated tab: `itemCount` items on templates of their own, all for one slot; the items
// at `lockedPositions` are locked.
struct GeneratedGroup {
    int itemCount = 0;
    bool anim = false;
    std::optional<GeneratedMarker> marker;
    std::set<int> lockedPositions;
    Slot slot = Slot::InHand;

    static GeneratedGroup Items(int count) {
        GeneratedGroup group;
        group.itemCount = count;
        return group;
    }
    GeneratedGroup Framed(glm::vec3 position, float orthographicSize) const {
        GeneratedGroup group = *this;
        group.marker = GeneratedMarker{position, orthographicSize, true};
        return group;
    }
    GeneratedGroup FramedByInactiveMarker(glm::vec3 position, float orthographicSize) const {
        GeneratedGroup group = *this;
        group.marker = GeneratedMarker{position, orthographicSize, false};
        return group;
    }
    GeneratedGroup Locked(std::set<int> positions) const {
        GeneratedGroup group = *this;
        group.lockedPositions = std::move(positions);
        return group;
    }
};

inline std::string GeneratedItemKey(size_t group, int item) {
    return "Items/Gen/g" + std::to_string(group) + "_" + std::to_string(item);
}
inline std::string GeneratedGroupIconKey(size_t group) {
    return "Sprites/Icons/Gen/g" + std::to_string(group);
}

class DressUpRig {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    // `presentation` Headless draws every frame offscreen, so that screen captures write files.
    explicit DressUpRig(const fs::path& dataFolder, app::HostOptions::Presentation presentation =
                                                        app::HostOptions::Presentation::None)
        : host_(CopyAndHost(temp_, dataFolder, presentation)),
          world(host_->World()),
          settings(&host_->Settings()),
          resources(host_->Resources()),
          loader(host_->Content()),
          script(host_->Script()),
          input(host_->Input()),
          clock(host_->ManualClock()) {
        scene = ReadJsonFile(ScenePath());
    }

    fs::path ContentRoot() const { return temp_.Path() / "content"; }
    app::GameHost& Host() { return *host_; }
    fs::path ScenePath() const { return ContentRoot() / "Scenes" / "DressUp.json"; }

    // ---- editing the scene before it is loaded --------------------------------------------
    // The object of that name, anywhere in the scene file.
    json& SceneObject(const std::string& name) {
        json* found = FindObject(scene["objects"], name);
        if (found == nullptr) {
            throw std::runtime_error("the fixture scene has no object " + name);
        }
        return *found;
    }
    // The fields of the first component of that class on the named object.
    json& ComponentFields(const std::string& objectName, const std::string& className) {
        for (json& component : SceneObject(objectName)["components"]) {
            if (component["class"] == className) {
                return component["fields"];
            }
        }
        throw std::runtime_error("no " + className + " on " + objectName);
    }
    json& ScreenFields() { return ComponentFields("Main Camera", "GameDressUp"); }
    // The screen starts at once with the doll "Dolls/Anna" instead of showing the selection.
    void UsePresetDoll() { ScreenFields()["dollInsteadOfSelector"] = {{"template", "Dolls/Anna"}}; }

    // Another file of the content copy, read and written as JSON ("Templates/Dolls/Anna.json").
    json ContentFile(const std::string& relativePath) const {
        return ReadJsonFile(ContentRoot() / relativePath);
    }
    void WriteContentFile(const std::string& relativePath, const json& file) const {
        testsupport::WriteFile(ContentRoot() / relativePath, file.dump(2));
    }

    // Replaces the scene's tabs by generated ones, writing their item templates and icons.
    void SetGroups(const std::vector<GeneratedGroup>& groups) {
        json& holder = SceneObject("Groups");
        holder["children"] = json::array();
        json refs = json::array();
        int id = 10000;
        for (size_t g = 0; g < groups.size(); ++g) {
            const GeneratedGroup& wanted = groups[g];
            json items = json::array();
            for (int i = 0; i < wanted.itemCount; ++i) {
                WriteItemTemplate(GeneratedItemKey(g, i), wanted.slot,
                                  wanted.lockedPositions.count(i) != 0);
                items.push_back(json{{"template", GeneratedItemKey(g, i)}, {"ref", 2}});
            }
            const fs::path icon = ContentRoot() / "Resources" / (GeneratedGroupIconKey(g) + ".png");
            fs::create_directories(icon.parent_path());
            fs::copy_file(ContentRoot() / "Resources/Sprites/Icons/hair.png", icon,
                          fs::copy_options::overwrite_existing);
            const int objectId = id++;
            const int groupId = id++;
            json group = json::object();
            group["id"] = groupId;
            group["class"] = "EquippableItemGroup";
            group["fields"] = {{"icon", {{"asset", GeneratedGroupIconKey(g)}}},
                               {"items", items},
                               {"anim", wanted.anim}};
            json object = json::object();
            object["id"] = objectId;
            object["name"] = "Group" + std::to_string(g);
            object["components"] = json::array({group});
            if (wanted.marker) {
                const GeneratedMarker& m = *wanted.marker;
                json camera = json::object();
                camera["id"] = id++;
                camera["class"] = "Camera";
                camera["enabled"] = false;
                camera["fields"] = {{"orthographicSize", m.orthographicSize}};
                json marker = json::object();
                marker["id"] = id++;
                marker["name"] = "CameraMarker";
                marker["active"] = m.active;
                marker["position"] = json::array({m.position.x, m.position.y, m.position.z});
                marker["components"] = json::array({camera});
                object["children"] = json::array({marker});
            }
            holder["children"].push_back(object);
            refs.push_back(json{{"ref", groupId}});
        }
        ScreenFields()["itemGroups"] = refs;
    }

    // ---- running ----------------------------------------------------------------------------
    // Writes the (edited) scene and loads it; false when the loader refused the file.
    bool Load() {
        WriteScene();
        return LoadWrittenScene();
    }
    void WriteScene() const { testsupport::WriteFile(ScenePath(), scene.dump(2)); }
    bool LoadWrittenScene() { return loader.LoadScene("DressUp"); }

    GameDressUp& Screen() const {
        GameDressUp* screen = GameDressUp::instance.Get();
        if (screen == nullptr) {
            throw std::runtime_error("the dress-up screen was not created");
        }
        return *screen;
    }
    // The scene object of that name, active or not; null when there is none.
    platform::GameObject* Object(const std::string& name) const {
        for (platform::GameObject* root : world.RootObjects()) {
            if (platform::GameObject* found = FindLive(*root, name)) {
                return found;
            }
        }
        return nullptr;
    }
    platform::GameObject& ObjectNamed(const std::string& name) const {
        platform::GameObject* found = Object(name);
        if (found == nullptr) {
            throw std::runtime_error("the scene has no object " + name);
        }
        return *found;
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            world.Step();
        }
    }
    // The length of every following frame.
    void SetFrameSeconds(double seconds) { clock->SetFrameDuration(seconds); }

    int Setting(const std::string& key, int defaultValue = 0) const {
        return settings->GetInt(key, defaultValue);
    }

    json scene;

private:
    // The fixture's content copied into the temporary folder, and a run built on it as the game
    // builds its own, with nothing drawn and a hand-driven clock.
    static std::unique_ptr<app::GameHost> CopyAndHost(const testsupport::TempFolder& temp,
                                                      const fs::path& dataFolder,
                                                      app::HostOptions::Presentation presentation) {
        fs::copy(dataFolder, temp.Path() / "content", fs::copy_options::recursive);
        app::HostOptions options;
        options.contentDir = temp.Path() / "content";
        options.dataDir = temp.Path() / "settings";
        options.clock = app::HostOptions::Clock::Manual;
        options.frameDuration = kFrameSeconds;
        options.presentation = presentation;
        options.renderThreads = 1;
        std::unique_ptr<app::GameHost> host = app::GameHost::Create(options);
        if (!host) {
            throw std::runtime_error("cannot build the dress-up run (see the log)");
        }
        return host;
    }

    testsupport::TempFolder temp_{"dressup-test"};
    std::unique_ptr<app::GameHost> host_;

public:
    platform::World& world;
    platform::SettingsStore* settings;
    platform::ResourceStore& resources;
    platform::ContentLoader& loader;
    platform::ScriptedInputSource& script;
    platform::Input& input;

private:
    platform::ManualTimeSource* clock;

    static json* FindObject(json& objects, const std::string& name) {
        for (json& object : objects) {
            if (object.value("name", "") == name) {
                return &object;
            }
            if (object.contains("children")) {
                if (json* found = FindObject(object["children"], name)) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    static platform::GameObject* FindLive(platform::GameObject& object, const std::string& name) {
        if (object.GetName() == name) {
            return &object;
        }
        for (platform::GameObject* child : object.Children()) {
            if (platform::GameObject* found = FindLive(*child, name)) {
                return found;
            }
        }
        return nullptr;
    }

    void WriteItemTemplate(const std::string& key, Slot slot, bool locking) const {
        json item = json::object();
        item["id"] = 2;
        item["class"] = "EquippableItem";
        item["fields"] = {{"neededSlots", json::array({static_cast<int>(slot)})},
                          {"iconSprite", {{"asset", "Sprites/Icons/dress_a"}}},
                          {"locking", locking}};
        json root = json::object();
        root["id"] = 1;
        root["name"] = fs::path(key).filename().string();
        root["components"] = json::array({item});
        json file = json::object();
        file["format"] = 1;
        file["objects"] = json::array({root});
        testsupport::WriteFile(ContentRoot() / "Templates" / (key + ".json"), file.dump(2));
    }
};

}  // namespace game::testing

namespace game {

// The screen's private steps that tests drive directly.
class GameDressUpTestPeer {
public:
    static void ResetDressUp(GameDressUp& screen) { screen.ResetDressUp(); }
    static void HandleOnTouchDownEvent(GameDressUp& screen, glm::vec3 tapPos) {
        screen.HandleOnTouchDownEvent(tapPos);
    }
    static platform::SpriteRenderer* GetFrontmostSpriteFromColliders(
        const std::vector<platform::Collider2D*>& colliders) {
        return GameDressUp::GetFrontmostSpriteFromColliders(colliders);
    }
    static EquippableItem* PendingItem(const GameDressUp& screen) {
        return screen.displayedItemToUnequip.Get();
    }
};

}  // namespace game
