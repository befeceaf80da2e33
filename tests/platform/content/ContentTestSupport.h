#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"
#include "platform/assets/AssetsClasses.h"
#include "platform/assets/Sprite.h"
#include "platform/base/Log.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/CoreClasses.h"
#include "platform/core/MethodCall.h"
#include "platform/core/World.h"

namespace platform::content_test {

// ---- components the tests put in content files -------------------------------------------------

class Counter : public Component {
public:
    int count = 0;
    std::string label;

    void Add(int amount) { count += amount; }
    void Bump() { ++count; }

    static void Reflect(ClassBuilder<Counter>& c) {
        c.Name("Counter").Base<Component>();
        c.Field<&Counter::count>("count");
        c.Field<&Counter::label>("label");
        c.Method<&Counter::Add>("Add");
        c.Method<&Counter::Bump>("Bump");
    }
};

enum class Mood : int32_t { Calm, Busy };

// One field of every kind the reader handles.
class Holder : public Component {
public:
    int amount = 7;
    float speed = 1.5f;
    double precise = 0.25;
    bool flag = false;
    Mood mood = Mood::Calm;
    std::string text = "default";
    glm::vec2 offset{0.0f};
    Color tint;
    std::vector<int> numbers;
    std::vector<float> weights;
    Ref<GameObject> target;
    Ref<Counter> counter;
    std::vector<Ref<GameObject>> targets;
    Ref<Sprite> sprite;
    Ref<Texture> texture;
    Ref<Asset> anyAsset;
    MethodCall onPress;
    int secret = 3;
    Ref<Texture> cachedTexture;  // set by code, never saved; still keeps its texture in use

    // What Awake saw: every field is set before the first Awake of a loaded scene.
    std::string targetNameAtAwake = "(not awake)";
    void Awake() override {
        GameObject* t = target.Get();
        targetNameAtAwake = t ? t->GetName() : "(none)";
    }

    static void Reflect(ClassBuilder<Holder>& c) {
        c.Name("Holder").Base<Component>();
        c.Field<&Holder::amount>("amount");
        c.Field<&Holder::speed>("speed");
        c.Field<&Holder::precise>("precise");
        c.Field<&Holder::flag>("flag");
        c.Field<&Holder::mood>("mood");
        c.Field<&Holder::text>("text");
        c.Field<&Holder::offset>("offset");
        c.Field<&Holder::tint>("tint");
        c.Field<&Holder::numbers>("numbers");
        c.Field<&Holder::weights>("weights");
        c.Field<&Holder::target>("target");
        c.Field<&Holder::counter>("counter");
        c.Field<&Holder::targets>("targets");
        c.Field<&Holder::sprite>("sprite");
        c.Field<&Holder::texture>("texture");
        c.Field<&Holder::anyAsset>("anyAsset");
        c.Field<&Holder::onPress>("onPress");
        c.Field<&Holder::secret>("secret").NotSaved();
        c.Field<&Holder::cachedTexture>("cachedTexture").NotSaved();
    }
};

class AbstractPart : public Component {
public:
    virtual void Describe() = 0;
    static void Reflect(ClassBuilder<AbstractPart>& c) { c.Name("AbstractPart").Base<Component>(); }
};

// ---- a content folder in a fresh temporary directory
// ---------------------------------------------

class TempContent {
public:
    const std::filesystem::path& Path() const { return folder_.Path(); }
    // Writes a file below the content folder, creating its folders.
    void Write(const std::string& relativePath, std::string_view text) const {
        folder_.Write(relativePath, text);
    }
    void Scene(const std::string& name, std::string_view text) const {
        Write("Scenes/" + name + ".json", text);
    }
    void Template(const std::string& key, std::string_view text) const {
        Write("Templates/" + key + ".json", text);
    }
    // A PNG of `width` x `height` under Resources/<key>.png, pixel i having the colour
    // (i, 2i, 3i, 255) (bytes wrap).
    void Png(const std::string& key, int width, int height) const {
        PngAt("Resources/" + key + ".png", width, height);
    }
    void PngAt(const std::string& relativePath, int width, int height) const;

private:
    testsupport::TempFolder folder_{"content-test"};
};

// RGBA pixels of TempContent::Png.
std::vector<uint8_t> TestPixels(int width, int height);
// Encodes RGBA pixels as a PNG file's bytes.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);

// A world with a class registry, resource store and content loader on a temporary folder.
struct ContentRig {
    TempContent content;
    World world;
    ClassRegistry classes;
    ResourceStore resources{world, content.Path() / "Resources"};
    ContentLoader loader{world, classes, resources, ContentFolder(content.Path())};

    ContentRig();
    GameObject* Root(std::string_view name) const;
};

}  // namespace platform::content_test
