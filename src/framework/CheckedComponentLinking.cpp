/*
 * Fills a component's AutoLink fields with components found on its own object. The walk starts at
 * the component's actual class and climbs through its bases, two methods calling each other once
 * per level. At each level a field is filled only if its declared class is among the required
 * kinds; the lookup then logs an error when nothing is found, and linking goes on with the next
 * field.
 */
#include "framework/CheckedComponent.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace game {

using platform::ClassInfo;
using platform::Component;
using platform::FieldInfo;
using platform::Object;
using platform::ValueKind;

Component* CheckedComponent::GetRequiredComponent(const ClassInfo& kind) {
    Component* found = GetGameObject().GetComponent(kind);
    if (found == nullptr) {
        platform::Log::ErrorF("Component {} is required by {} but the component is missing",
                              kind.name, PrintScriptLocation());
    }
    return found;
}

std::vector<Component*> CheckedComponent::GetRequiredComponents(const ClassInfo& kind) {
    std::vector<Component*> found = GetGameObject().GetComponents(kind);
    if (found.empty()) {
        platform::Log::ErrorF("Component {} is required by {} but the component is missing",
                              kind.name, PrintScriptLocation());
    }
    return found;
}

bool CheckedComponent::IsComponentAmongRequired(
    const ClassInfo& kind, const std::vector<std::vector<const ClassInfo*>>& declarations) {
    // Exactly a named kind: a kind derived from one does not match.
    for (const auto& declaration : declarations) {
        for (const ClassInfo* named : declaration) {
            // Compares addresses, so it relies on each class having a single ClassInfo.
            if (named == &kind) {
                return true;
            }
        }
    }
    return false;
}

void CheckedComponent::LinkRequiredComponents() {
    LinkRequiredComponentsOnHierarchyLevel(GetClass());
}

// An inherited non-private field can be handled here and again at its base's level, which repeats
// the lookup and, for a missing component, the error line.
void CheckedComponent::LinkRequiredComponentsOnHierarchyLevel(const ClassInfo& level) {
    const auto declarations = level.AllRequiredComponents();
    for (const FieldInfo* field : FieldsVisibleOn(level)) {
        if (!field->Has<AutoLink>()) {
            continue;
        }
        const ClassInfo* declared = field->ops->referenceClass();
        // The null test comes first because the declared class is dereferenced for the match.
        if (declared == nullptr || !IsComponentAmongRequired(*declared, declarations)) {
            continue;  // not a required kind: left as it is, without a message
        }
        void* value = field->AddressIn(*this);
        if (field->Kind() == ValueKind::Reference) {
            Component* found = GetRequiredComponent(*declared);
            // A missing component is passed on as an empty list, not as a list holding one null.
            field->ops->setReferences(value,
                                      found ? std::vector<Object*>{found} : std::vector<Object*>{});
        } else if (field->Kind() == ValueKind::List &&
                   field->ops->elementKind == ValueKind::Reference) {
            std::vector<Component*> found = GetRequiredComponents(*declared);
            field->ops->setReferences(value, std::vector<Object*>(found.begin(), found.end()));
        }
    }
    LinkComponentsInBaseClassOf(level);
}

void CheckedComponent::LinkComponentsInBaseClassOf(const ClassInfo& level) {
    // Private AutoLink fields of a base class are only visible at that class's own level.
    const ClassInfo* base = level.base;
    // The climb ends at a class without a base or at a base not derived from CheckedComponent.
    if (base != nullptr && base->IsDerivedFrom(platform::ClassOf<CheckedComponent>())) {
        LinkRequiredComponentsOnHierarchyLevel(*base);
    }
}

}  // namespace game
