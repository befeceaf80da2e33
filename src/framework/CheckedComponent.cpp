#include "framework/CheckedComponent.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"

namespace game {

using platform::ClassInfo;
using platform::FieldInfo;
using platform::Object;
using platform::ValueKind;

void CheckedComponent::Awake() {
    if (GetClass().Has<CanBeAddedInRuntime>()) {
        platform::Log::InfoF(
            "{} can be added in runtime, so its creation skips InitCheckedComponent",
            GetClass().name);
    } else {
        InitCheckedComponent();
    }
    OnAwake();
}

void CheckedComponent::InitCheckedComponent() {
    LinkRequiredComponents();
    if (isInitialized) {
        return;
    }
    // Set before the steps below, so that a component reached again while this runs (by the
    // broadcast, or through a cycle of references) only repeats its linking.
    isInitialized = true;
    CheckSetup();
    CheckOwnSetup();
    InitializeOtherScriptsOnThisObject();
    InitializeLinkedObjects();
}

std::string CheckedComponent::PrintScriptLocation() const {
    return GetClass().name + " on object " + GetGameObject().GetName();
}

void CheckedComponent::InitializeOtherScriptsOnThisObject() {
    GetGameObject().BroadcastMessage("InitCheckedComponent");
}

std::vector<const FieldInfo*> FieldsVisibleOn(const ClassInfo& level) {
    std::vector<const FieldInfo*> out;
    for (const FieldInfo* field : level.allFields) {
        if (field->declaringClass == &level || field->visibility != platform::Visibility::Private) {
            out.push_back(field);
        }
    }
    return out;
}

namespace {

// The checked components a field refers to, absent ones left out; empty for a field whose
// declared class (or element class) is not strictly derived from CheckedComponent.
std::vector<CheckedComponent*> LinkedCheckedComponents(const FieldInfo& field, Object& owner) {
    std::vector<CheckedComponent*> out;
    const ValueKind kind = field.Kind();
    const bool holdsReferences =
        kind == ValueKind::Reference ||
        (kind == ValueKind::List && field.ops->elementKind == ValueKind::Reference);
    if (!holdsReferences) {
        return out;
    }
    const ClassInfo* declared = field.ops->referenceClass();
    if (declared == nullptr || !declared->IsDerivedFrom(platform::ClassOf<CheckedComponent>())) {
        return out;
    }
    // Collected first: initialising one of them may relink (and so replace) this very list.
    std::vector<Object*> objects;
    field.ops->visitReferences(
        field.AddressIn(owner),
        [](Object* o, void* user) { static_cast<std::vector<Object*>*>(user)->push_back(o); },
        &objects);
    for (Object* o : objects) {
        if (auto* c = dynamic_cast<CheckedComponent*>(o)) {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

void CheckedComponent::InitializeLinkedObjects() {
    for (const FieldInfo* field : FieldsVisibleOn(GetClass())) {
        if (field->isStatic) {
            continue;
        }
        for (CheckedComponent* linked : LinkedCheckedComponents(*field, *this)) {
            if (!linked->IsDestroyed()) {
                linked->InitCheckedComponent();
            }
        }
    }
}

bool CheckedComponent::ShouldCheckField(const FieldInfo& field) {
    return field.IsPublic() && field.declaringClass != nullptr &&
           field.declaringClass->IsDerivedFrom(platform::ClassOf<CheckedComponent>()) &&
           !field.hiddenFromDesigner && !field.notSaved;
}

}  // namespace game
