/*
 * Finds the assets a world needs by following references outward from its roots, as a garbage
 * collector marks objects. FindUsedAssets walks the components of scene objects and templates,
 * adds the assets its caller always wants, then empties a pending list, reading the fields of each
 * asset on it. Marker ties the steps together by filling both the result set and that list.
 */
#include "platform/content/AssetUsage.h"

#include <vector>

namespace platform::content {
namespace {

struct Marker {
    std::unordered_set<const Asset*>& used;
    std::vector<const Asset*>& pending;

    void Visit(Object* target) {
        auto* asset = dynamic_cast<const Asset*>(target);
        // insert reports true only the first time, so an asset is queued once and assets that
        // refer to each other cannot keep the search going. A null target or an object that is no
        // asset fails the cast.
        if (asset != nullptr && used.insert(asset).second) {
            pending.push_back(asset);
        }
    }
};

void VisitReferenceFields(const Object& owner, Marker& marker) {
    for (const FieldInfo* field : owner.GetClass().allFields) {
        bool holdsReferences =
            field->Kind() == ValueKind::Reference ||
            (field->Kind() == ValueKind::List && field->ops->elementKind == ValueKind::Reference);
        if (!holdsReferences) {
            continue;
        }
        field->ops->visitReferences(
            field->AddressIn(owner),
            [](Object* target, void* user) { static_cast<Marker*>(user)->Visit(target); }, &marker);
    }
}

}  // namespace

std::unordered_set<const Asset*> FindUsedAssets(
    const World& world, const std::function<bool(const Asset&)>& alwaysUsed) {
    std::unordered_set<const Asset*> used;
    std::vector<const Asset*> pending;
    Marker marker{used, pending};

    // Scene objects and templates, walked with a stack: trees may be deep.
    std::vector<GameObject*> objects = world.RootObjects();
    for (GameObject* t : world.Templates()) {
        objects.push_back(t);
    }
    while (!objects.empty()) {
        GameObject* object = objects.back();
        objects.pop_back();
        for (Component* c : object->Components()) {
            VisitReferenceFields(*c, marker);
        }
        for (GameObject* child : object->Children()) {
            objects.push_back(child);
        }
    }
    for (Asset* asset : world.Assets()) {
        if (alwaysUsed(*asset) && used.insert(asset).second) {
            pending.push_back(asset);
        }
    }
    // What used assets refer to is used too.
    while (!pending.empty()) {
        const Asset* asset = pending.back();
        pending.pop_back();
        // This may push further assets onto pending, so chains of any length are followed to their
        // end.
        VisitReferenceFields(*asset, marker);
    }
    return used;
}

}  // namespace platform::content
