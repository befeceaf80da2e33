#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/content/ContentIndex.h"
#include "platform/content/ResourceStore.h"
#include "platform/core/World.h"

namespace platform {

// Writes live object trees in the scene file format, for dumps of the running game and for
// tools. Every object, component and saved field is written, keys in a fixed order.
//
// Ids: objects built from a file keep their id from it where the index knows it; the others
// get fresh ids. References are named the way the reader reads them: inside the written trees
// by id, template objects by template key (and id), assets by resource key. A reference the
// file cannot express (an object outside the trees, an asset the store did not load) is
// written as null.
class ContentWriter final : private ReferenceContext {
public:
    // Both may be null: then nothing is named by template or resource key.
    ContentWriter(const ContentIndex* index, const ResourceStore* resources);

    nlohmann::ordered_json Write(const std::vector<const GameObject*>& roots);
    // The same, as file text.
    std::string WriteText(const std::vector<const GameObject*>& roots);

private:
    nlohmann::ordered_json WriteObject(const GameObject& object);
    nlohmann::ordered_json WriteComponent(const Component& component);
    void AssignIds(const std::vector<const GameObject*>& roots);

    nlohmann::json DescribeReference(const Object* object) override;

    const ContentIndex* index_;
    const ResourceStore* resources_;
    std::unordered_map<const Object*, int32_t> ids_;
    const ClassInfo* expected_ = nullptr;  // the class the field being written refers to
};

}  // namespace platform
