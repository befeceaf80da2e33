/*
 * Turns a live world into an ordered JSON tree and can write it to a file. DumpScene runs a
 * SceneDumper, which writes the screen and frame facts, then the services' sections around the
 * object trees, then the looks. Objects recurse through their children, and a component's fields
 * are converted by their own toJson, which is handed the dumper as its reference context.
 * DescribeReference then writes a short description instead of the target's contents, so objects
 * that refer to each other do not make the dump recurse.
 */
#include "app/SceneDump.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "framework/ProcessWide.h"
#include "looks/Looks.h"
#include "platform/content/ContentIndex.h"
#include "platform/content/ContentJson.h"
#include "platform/content/JsonPrinter.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/services/DeviceIdentity.h"
#include "platform/services/ServicesScripting.h"

namespace app {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Keys of references and method calls in the order people read them; others stay sorted.
ordered_json Ordered(const json& value) {
    return platform::content::OrderKeys(
        value, {"template", "object", "component", "handle", "asset", "class", "name", "target",
                "method", "argument"});
}

ordered_json VectorJson(glm::vec3 v) {
    ordered_json out = ordered_json::array();
    for (int i = 0; i < 3; ++i) {
        out.push_back(Ordered(platform::content::FloatJson(v[i])));
    }
    return out;
}

const char* VisibilityName(platform::Visibility visibility) {
    switch (visibility) {
        case platform::Visibility::Public:
            return "public";
        case platform::Visibility::Protected:
            return "protected";
        case platform::Visibility::Private:
            return "private";
    }
    // Reached only by a value outside the three enumerators; the switch has no default.
    return "public";
}

// True for a float or record field and for a list of either, since a record may have floats
// inside. The element kind is read only once the field is known to be a list. A list of records
// passes; a list of any other kind does not.
bool HoldsFloats(const platform::FieldInfo& field) {
    auto isOrHolds = [&](platform::ValueKind k) {
        return field.Kind() == k ||
               (field.Kind() == platform::ValueKind::List && field.ops->elementKind == k);
    };
    return isOrHolds(platform::ValueKind::Float) || isOrHolds(platform::ValueKind::Record);
}

// An object's identity for the run: its registry slot and the slot's generation, "17:2". A
// copy made later, even in a reused slot, gets another.
std::string HandleText(const platform::Object& object) {
    const platform::Handle handle = object.GetHandle();
    return fmt::format("{}:{}", handle.index, handle.generation);
}

// "Canvas/Panel/Play": the names from the root down.
std::string NamePath(const platform::GameObject& object) {
    // Collected from the object up to the root, then walked backwards: Play, Panel, Canvas becomes
    // "Canvas/Panel/Play".
    std::vector<const platform::GameObject*> chain;
    for (const platform::GameObject* o = &object; o != nullptr; o = o->GetParent()) {
        chain.push_back(o);
    }
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // The separator depends on the text so far, not on the position, so a root with an empty
        // name adds no leading slash.
        if (!path.empty()) {
            path += '/';
        }
        path += (*it)->GetName();
    }
    return path;
}

// The reference context is a private base: only the class's own code can pass the dumper as one,
// as DumpComponent does.
class SceneDumper final : private platform::ReferenceContext {
public:
    explicit SceneDumper(const SceneDumpNames& names) : names_(names) {}

    // An ordered_json keeps insertion order, so the order of these statements is the order of the
    // keys in the output. Moving one changes every dump.
    ordered_json Dump(const platform::World& world) {
        const platform::FrameTime& time = world.Time();
        ordered_json out = ordered_json::object();
        out["scene"] = world.ActiveSceneName();
        out["frame"] = time.frameCount;
        out["gameTime"] = time.gameTime;
        out["platform"] = platform::DevicePlatformName(platform::DeviceIdentity::PlatformOf(world));
        const platform::Screen& screen = world.GetScreen();
        ordered_json safeArea = ordered_json::array();
        for (int i = 0; i < 4; ++i) {
            safeArea.push_back(Ordered(platform::content::FloatJson(screen.safeArea[i])));
        }
        out["screen"] = {
            {"width", screen.width}, {"height", screen.height}, {"safeArea", safeArea}};
        AddServiceSections(world, platform::ServiceDumpSection::Place::BeforeObjects, out);
        ordered_json roots = ordered_json::array();
        // Only roots are listed here; DumpObject reaches the rest through their parents, so
        // nothing appears twice at the top level.
        for (const platform::GameObject* root : world.RootObjects()) {
            roots.push_back(DumpObject(*root));
        }
        out["objects"] = std::move(roots);
        AddServiceSections(world, platform::ServiceDumpSection::Place::AfterObjects, out);
        // The looks of the dress-up screen, when the scene has them.
        // FIXME: beside the looks, as the services' sections are, once the game's folders list
        // their own dump sections.
        if (const game::Looks* looks = game::InstanceIn(game::Looks::instance, world)) {
            out["looks"] = DumpLooks(*looks);
        }
        return out;
    }

private:
    // The sections the services write (the drawing, the ad network, the links opened), from
    // the tables beside them.
    static void AddServiceSections(const platform::World& world,
                                   platform::ServiceDumpSection::Place place, ordered_json& out) {
        for (const platform::ServiceScripting* scripting : platform::ServicesScripting()) {
            for (const platform::ServiceDumpSection& section : scripting->dumpSections) {
                if (section.place != place) {
                    continue;
                }
                // A section that returns nothing leaves its key out altogether, rather than
                // writing a null.
                if (std::optional<ordered_json> written = section.write(world)) {
                    out[std::string(section.key)] = std::move(*written);
                }
            }
        }
    }

    static ordered_json DumpLooks(const game::Looks& looks) {
        ordered_json worn = ordered_json::array();
        // Without a current state "worn" stays an empty array, so the key is present either way.
        if (const game::WornState* state = looks.History().Current()) {
            for (const game::LookItem& item : looks.ToLook(*state).items) {
                worn.push_back(item.key);
            }
        }
        return {{"history",
                 {{"length", looks.History().Length()}, {"position", looks.History().Position()}}},
                {"worn", std::move(worn)},
                {"savedLooks", looks.SavedLookCount()}};
    }

    // Recurses once per level of the hierarchy. Inactive objects are not filtered out; the two
    // active flags tell them apart.
    ordered_json DumpObject(const platform::GameObject& object) {
        ordered_json out = ordered_json::object();
        out["name"] = object.GetName();
        out["handle"] = HandleText(object);
        out["tag"] = object.GetTag();
        out["activeSelf"] = object.IsActiveSelf();
        out["activeInHierarchy"] = object.IsActiveInHierarchy();
        out["position"] = VectorJson(object.GetTransform().GetPosition());
        out["localPosition"] = VectorJson(object.GetTransform().GetLocalPosition());
        ordered_json components = ordered_json::array();
        for (const platform::Component* component : object.Components()) {
            components.push_back(DumpComponent(*component));
        }
        out["components"] = std::move(components);
        ordered_json children = ordered_json::array();
        for (const platform::GameObject* child : object.Children()) {
            children.push_back(DumpObject(*child));
        }
        out["children"] = std::move(children);
        return out;
    }

    ordered_json DumpComponent(const platform::Component& component) {
        ordered_json out = ordered_json::object();
        out["class"] = component.GetClass().name;
        out["handle"] = HandleText(component);
        out["enabled"] = component.IsEnabled();
        ordered_json fields = ordered_json::object();
        for (const platform::FieldInfo* field : component.GetClass().allFields) {
            // The value comes back as plain json, whose keys are sorted. It is tidied in place
            // first and put into reading order only when copied into the entry below.
            json value = field->ops->toJson(field->AddressIn(component), *this);
            if (HoldsFloats(*field)) {
                platform::content::TidyFloats(value);
            }
            ordered_json entry = ordered_json::object();
            entry["visibility"] = VisibilityName(field->visibility);
            entry["saved"] = field->IsSaved();
            // "static" and "hidden" are written only when true, so a missing key means false;
            // "saved" is always written.
            if (field->isStatic) {
                entry["static"] = true;
            }
            if (field->hiddenFromDesigner) {
                entry["hidden"] = true;
            }
            entry["value"] = Ordered(value);
            fields[field->name] = std::move(entry);
        }
        out["fields"] = std::move(fields);
        return out;
    }

    // Template objects are named by their template's key when the content index knows it.
    void AddTemplate(json& out, const platform::GameObject& object) {
        // An object outside any template gets no "template" key. A template object gets the key of
        // its template, or null when no index was given or the index does not place it in a
        // template.
        if (!object.IsTemplate()) {
            return;
        }
        // The index is asked about the topmost object, so a reference to a nested child is named
        // by the template it belongs to.
        const platform::GameObject* root = &object;
        while (root->GetParent() != nullptr) {
            root = root->GetParent();
        }
        if (names_.contentIndex != nullptr) {
            if (auto origin = names_.contentIndex->Find(*root); origin && origin->inTemplate) {
                out["template"] = *origin->source;
                return;
            }
        }
        out["template"] = nullptr;
    }

    // Null becomes JSON null. Objects and components are tried first and get a path and a handle;
    // anything else gets its class, plus a key or name if it is an asset.
    json DescribeReference(const platform::Object* object) override {
        if (object == nullptr) {
            return nullptr;
        }
        if (const auto* o = dynamic_cast<const platform::GameObject*>(object)) {
            json out{{"object", NamePath(*o)}, {"handle", HandleText(*o)}};
            AddTemplate(out, *o);
            return out;
        }
        if (const auto* c = dynamic_cast<const platform::Component*>(object)) {
            json out{{"object", NamePath(c->GetGameObject())},
                     {"component", c->GetClass().name},
                     {"handle", HandleText(*c)}};
            AddTemplate(out, c->GetGameObject());
            return out;
        }
        json out{{"class", object->GetClass().name}};
        if (const auto* asset = dynamic_cast<const platform::Asset*>(object)) {
            // No key results both when no resource store was given and when the store does not
            // know the asset; both fall back to the name.
            const std::string* key =
                names_.resources != nullptr ? names_.resources->KeyOf(*asset) : nullptr;
            if (key != nullptr) {
                out["asset"] = *key;
            } else {
                out["name"] = asset->GetName();  // made at run time, not loaded by key
            }
        }
        return out;
    }

    SceneDumpNames names_;
};

}  // namespace

ordered_json DumpScene(const platform::World& world, const SceneDumpNames& names) {
    return SceneDumper(names).Dump(world);
}

bool WriteSceneDump(const platform::World& world, const SceneDumpNames& names,
                    const std::filesystem::path& file, std::string& problem) {
    // The whole text is built before the file is opened, so an exception while dumping leaves an
    // earlier file untouched.
    std::string text = platform::content::PrintContentJson(DumpScene(world, names));
    std::error_code error;
    // A bare file name such as "dump.json" has no parent, so there is no folder to create.
    if (file.has_parent_path()) {
        // The error code is not examined: if the folder is still missing, opening the file fails
        // and the check at the end reports it.
        std::filesystem::create_directories(file.parent_path(), error);
    }
    // Binary mode keeps line ends as printed on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer and sets the stream's fail state if that fails, so testing after
    // it also catches late write errors such as a full disk. `problem` is set only on failure.
    out.close();
    if (!out) {
        problem = fmt::format("cannot write the scene dump to {}", file.string());
        return false;
    }
    return true;
}

}  // namespace app
