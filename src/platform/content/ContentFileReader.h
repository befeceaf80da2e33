#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/ResourceStore.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/World.h"

namespace platform::content {

// Templates by key, for references from one content file into another. The content loader
// provides them, loading each on first use.
class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // The root of the template, or null with the reason in `problem`.
    virtual GameObject* TemplateRoot(const std::string& key, std::string& problem) = 0;
    // The object or component with that id in the template, or null with the reason.
    virtual Object* TemplateObject(const std::string& key, int32_t id, std::string& problem) = 0;
};

// Reads one scene or template file into detached object trees, in two passes: Build creates
// every object and component, SetFields then sets every field, so that references may point
// forward in the file. Every content problem is one error line naming the file, object,
// component and field; the reader then carries on.
class ContentFileReader final : public ReferenceContext {
public:
    struct Services {
        World& world;
        const ClassRegistry& classes;
        ResourceStore& resources;
        TemplateSource& templates;
    };

    ContentFileReader(Services services, std::string fileName);

    // Builds the trees of the document's objects, at most `maximumRoots` of them. Returns false
    // (after one error line, having built nothing) when the document is not a content file of a
    // known format.
    bool Build(const nlohmann::json& document, size_t maximumRoots);
    // Sets the fields read by Build; the document given to Build must still be alive.
    void SetFields();

    const std::vector<GameObject*>& Roots() const { return roots_; }
    const std::unordered_map<int32_t, Object*>& Ids() const { return ids_; }

    // ReferenceContext, used by the field values' fromJson.
    Object* ResolveJson(const nlohmann::json& value, const ClassInfo& expected) override;
    void ReportFieldError(const std::string& what) override;

private:
    // Where in the file we are, for error lines.
    struct Location {
        std::string objectName;
        std::optional<int32_t> objectId;
        const ClassInfo* componentClass = nullptr;
        std::optional<int32_t> componentId;
        std::string field;
    };
    struct PendingFields {
        Component* component;
        const nlohmann::json* fields;
        Location location;
    };

    void BuildObject(const nlohmann::json& entry, GameObject* parent, size_t depth,
                     const std::string& what);
    void ReadTransform(const nlohmann::json& entry, GameObject& object);
    void BuildComponent(const nlohmann::json& entry, GameObject& object, size_t index);
    std::optional<int32_t> ReadId(const nlohmann::json& entry, Object& owner);
    void SetField(PendingFields& pending, const std::string& name, const nlohmann::json& value,
                  std::unique_ptr<Component>& defaults);

    Object* ResolveLocal(const nlohmann::json& id, const ClassInfo& expected);
    Object* ResolveTemplate(const nlohmann::json& value, const ClassInfo& expected);
    Object* ResolveAsset(const nlohmann::json& value, const ClassInfo& expected);
    Object* CheckClass(Object* target, const ClassInfo& expected, const std::string& how);

    void Report(const std::string& problem);

    Services services_;
    std::string fileName_;
    Location location_;
    std::vector<GameObject*> roots_;
    std::unordered_map<int32_t, Object*> ids_;
    std::vector<PendingFields> pending_;
    bool reportedDepth_ = false;
};

// How a reader names an object or component in a message: object "Doll", or component Doll
// of object "Doll".
std::string DescribeObject(const Object& object);

}  // namespace platform::content
