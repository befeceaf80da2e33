/*
 * Works in two passes over the given trees. AssignIds first gives every object and component a
 * number in ids_; WriteObject and WriteComponent then build the JSON and look the numbers up.
 * Field values are produced by the reflection's toJson, which gets this writer as its
 * ReferenceContext, so that DescribeReference can turn pointers into keys and ids. While a field
 * is written, expected_ carries its reference class across that call, so one writer can do only
 * one Write at a time.
 */
#include "platform/content/ContentWriter.h"

#include <algorithm>
#include <unordered_set>

#include "platform/content/ContentFormat.h"
#include "platform/content/ContentJson.h"
#include "platform/content/JsonPrinter.h"
#include "platform/content/TransformJson.h"

namespace platform {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;

// Field values come from the reflection as json (keys sorted); files keep references and
// method calls in the order people read them.
ordered_json Ordered(const json& value) {
    namespace keys = content::keys;
    // One list serves references and method calls alike, because OrderKeys passes over names that
    // a value does not have. Keys not listed here follow in alphabetical order.
    return content::OrderKeys(value, {keys::kTemplate, keys::kRef, keys::kAsset, keys::kAssetClass,
                                      "target", "method", "argument"});
}

// Decides which values go through TidyFloats. A record counts whatever is in it, since its kind
// alone does not tell whether it has float members; for a list the kind of its elements decides.
bool HoldsFloats(const FieldInfo& field) {
    auto isOrHolds = [&](ValueKind k) {
        return field.Kind() == k ||
               (field.Kind() == ValueKind::List && field.ops->elementKind == k);
    };
    return isOrHolds(ValueKind::Float) || isOrHolds(ValueKind::Record);
}

// Visits parents before children and siblings in order, with a stack of its own instead of
// recursion. Children are pushed in reverse because the last one pushed is popped first: for
// children A and B, B goes in before A, so A and its whole subtree come before B.
template <typename F>
void ForEachInTree(const GameObject& root, F&& visit) {
    std::vector<const GameObject*> pending{&root};
    while (!pending.empty()) {
        const GameObject* object = pending.back();
        pending.pop_back();
        visit(*object);
        std::vector<GameObject*> children = object->Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            pending.push_back(*it);
        }
    }
}

}  // namespace

ContentWriter::ContentWriter(const ContentIndex* index, const ResourceStore* resources)
    : index_(index), resources_(resources) {}

// Starts from an empty table on each call, so ids from an earlier Write do not leak into this one.
// The roots must not be null.
void ContentWriter::AssignIds(const std::vector<const GameObject*>& roots) {
    std::vector<const Object*> order;  // tree order: an object, then its components
    for (const GameObject* root : roots) {
        ForEachInTree(*root, [&](const GameObject& object) {
            order.push_back(&object);
            for (const Component* c : object.Components()) {
                order.push_back(c);
            }
        });
    }
    ids_.clear();
    std::unordered_set<int32_t> taken;
    int32_t highest = 0;
    if (index_ != nullptr) {
        for (const Object* object : order) {
            std::optional<ContentIndex::Origin> origin = index_->Find(*object);
            // Two objects can have the same origin id, for example when they come from different
            // files. The first in tree order keeps it, and the other is left without an id for the
            // loop below.
            if (origin && taken.insert(origin->id).second) {
                ids_[object] = origin->id;
                highest = std::max(highest, origin->id);
            }
        }
    }
    // Fresh ids start above the highest kept one, so this must wait until all kept ids are known.
    // With 3 and 7 kept, the new ones are 8 and 9; with none kept they start at 1.
    for (const Object* object : order) {
        if (ids_.count(object) == 0) {
            ids_[object] = ++highest;
        }
    }
}

ordered_json ContentWriter::Write(const std::vector<const GameObject*>& roots) {
    // All ids must exist before anything is written, because a field may refer to an object that
    // comes later in the trees.
    AssignIds(roots);
    ordered_json file = ordered_json::object();
    file[content::keys::kFormat] = content::kFormatVersion;
    ordered_json objects = ordered_json::array();
    for (const GameObject* root : roots) {
        objects.push_back(WriteObject(*root));
    }
    file[content::keys::kObjects] = std::move(objects);
    return file;
}

std::string ContentWriter::WriteText(const std::vector<const GameObject*>& roots) {
    return content::PrintContentJson(Write(roots));
}

// Recurses into the children. ids_.at throws for an object without an id, so the trees must not
// change between AssignIds and this call.
ordered_json ContentWriter::WriteObject(const GameObject& object) {
    namespace keys = content::keys;
    const Transform& t = object.GetTransform();
    ordered_json out = ordered_json::object();
    out[keys::kId] = ids_.at(&object);
    out[keys::kName] = object.GetName();
    out[keys::kTag] = object.GetTag();
    out[keys::kActive] = object.IsActiveSelf();
    out[keys::kPosition] = Ordered(content::Vector3Json(t.GetLocalPosition()));
    out[keys::kRotation] = Ordered(content::RotationJson(t.GetLocalRotation()));
    out[keys::kScale] = Ordered(content::Vector3Json(t.GetLocalScale()));
    ordered_json components = ordered_json::array();
    for (const Component* c : object.Components()) {
        components.push_back(WriteComponent(*c));
    }
    out[keys::kComponents] = std::move(components);
    ordered_json children = ordered_json::array();
    for (const GameObject* child : object.Children()) {
        children.push_back(WriteObject(*child));
    }
    out[keys::kChildren] = std::move(children);
    return out;
}

ordered_json ContentWriter::WriteComponent(const Component& component) {
    namespace keys = content::keys;
    ordered_json out = ordered_json::object();
    out[keys::kId] = ids_.at(&component);
    out[keys::kClass] = component.GetClass().name;
    out[keys::kEnabled] = component.IsEnabled();
    ordered_json fields = ordered_json::object();
    for (const FieldInfo* field : component.GetClass().allFields) {
        if (!field->IsSaved()) {
            continue;
        }
        // Must be set before toJson, which may call DescribeReference for this field.
        expected_ = field->ops->referenceClass();
        json value = field->ops->toJson(field->AddressIn(component), *this);
        if (HoldsFloats(*field)) {
            content::TidyFloats(value);
        }
        fields[field->name] = Ordered(value);
    }
    expected_ = nullptr;
    out[keys::kFields] = std::move(fields);
    return out;
}

// The order of the cases matters. An object inside the written trees goes by its id even if the
// index also knows it from a template, so that the file refers to its own copy.
json ContentWriter::DescribeReference(const Object* object) {
    namespace keys = content::keys;
    if (object == nullptr) {
        return nullptr;
    }
    if (auto it = ids_.find(object); it != ids_.end()) {
        return json{{keys::kRef, it->second}};
    }
    if (index_ != nullptr) {
        std::optional<ContentIndex::Origin> origin = index_->Find(*object);
        if (origin && origin->inTemplate) {
            const auto* asObject = dynamic_cast<const GameObject*>(object);
            // Only a template's root can be named by the key alone. A component fails the cast,
            // even one on the root, and is written with its id as well, as is any object that has
            // a parent.
            if (asObject != nullptr && asObject->GetParent() == nullptr) {
                return json{{keys::kTemplate, *origin->source}};
            }
            return json{{keys::kTemplate, *origin->source}, {keys::kRef, origin->id}};
        }
    }
    const auto* asset = dynamic_cast<const Asset*>(object);
    if (asset != nullptr && resources_ != nullptr) {
        if (const std::string* key = resources_->KeyOf(*asset)) {
            json out{{keys::kAsset, *key}};
            // The class can be left out only when it is exactly the field's class, which the
            // reader assumes by default. A Sprite in a field that takes any Asset needs it spelled
            // out.
            if (expected_ == nullptr || &asset->GetClass() != expected_) {
                out[keys::kAssetClass] = asset->GetClass().name;
            }
            return out;
        }
    }
    return nullptr;
}

}  // namespace platform
