#pragma once

#include <string>
#include <vector>

#include "framework/FieldMarkers.h"
#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace game {

// Base of the game's components that carry designer-set data. Once per component it
//  - links the fields marked AutoLink to the required components on its own object,
//  - checks its designer-set fields and writes one error line for each one that is empty,
//    zero, negative or has absent list elements, unless a marker allows it,
//  - initialises ahead of their turn the checked components on its object and below it, and
//    those its fields refer to, so that OnAwake may use them.
// Nothing is thrown or disabled: a set-up problem is a log line and the game goes on.
//
// Creation is the engine's Awake: it initialises (or, for a class marked CanBeAddedInRuntime,
// writes an info line and skips that) and then runs OnAwake. A class that must not be
// initialised at creation overrides Awake itself, without calling this one; it is then
// initialised by whichever component reaches it first.
class CheckedComponent : public platform::Component {
public:
    void Awake() override;

    // The one-time initialisation; safe to call any number of times. The AutoLink fields are
    // linked again on every call; the checks and the initialisation passes run once.
    void InitCheckedComponent();
    bool IsInitialized() const { return isInitialized; }

    // The first component of exactly `kind` or a kind derived from it on this component's
    // object; logs an error line when there is none. Linking calls it each time, so a missing
    // component is reported at creation and again when the creation's broadcast reaches the
    // component itself.
    platform::Component* GetRequiredComponent(const platform::ClassInfo& kind);
    // All such components, in the object's order; logs an error line when there is none.
    std::vector<platform::Component*> GetRequiredComponents(const platform::ClassInfo& kind);

    template <typename T>
    T* GetRequiredComponent() {
        return dynamic_cast<T*>(GetRequiredComponent(platform::ClassOf<T>()));
    }
    template <typename T>
    std::vector<T*> GetRequiredComponents() {
        std::vector<T*> out;
        for (platform::Component* c : GetRequiredComponents(platform::ClassOf<T>())) {
            out.push_back(dynamic_cast<T*>(c));
        }
        return out;
    }

    // Whether the setup check looks at a field: public, declared by a class strictly derived
    // from CheckedComponent (never by the framework or the platform), shown to the designer
    // and saved with the scene.
    static bool ShouldCheckField(const platform::FieldInfo& field);

    static void Reflect(platform::ClassBuilder<CheckedComponent>& c) {
        c.Name("CheckedComponent").Base<platform::Component>();
        c.Method<&CheckedComponent::InitCheckedComponent>("InitCheckedComponent");
    }

protected:
    // The component's own start-up work, run once at creation after the initialisation.
    virtual void OnAwake() {}
    // Checks a class adds to the field checks; runs once, right after them, with the same
    // rule of one error line per problem.
    virtual void CheckOwnSetup() {}

    // "<class> on object <object name>", as the setup messages name a component.
    std::string PrintScriptLocation() const;

private:
    // Linking (CheckedComponentLinking.cpp).
    void LinkRequiredComponents();
    void LinkRequiredComponentsOnHierarchyLevel(const platform::ClassInfo& level);
    void LinkComponentsInBaseClassOf(const platform::ClassInfo& level);
    static bool IsComponentAmongRequired(
        const platform::ClassInfo& kind,
        const std::vector<std::vector<const platform::ClassInfo*>>& declarations);

    // The setup check (CheckedComponentSetupCheck.cpp).
    void CheckSetup();
    void CheckNumericValue(const platform::FieldInfo& field);
    void CheckString(const platform::FieldInfo& field);
    void CheckArray(const platform::FieldInfo& field);

    // Initialising the others (CheckedComponent.cpp).
    void InitializeOtherScriptsOnThisObject();
    void InitializeLinkedObjects();

    bool isInitialized = false;
};

// The fields a class sees at its own level of the hierarchy: those it declares, of any
// visibility, and the non-private ones it inherits, base classes first, each class in
// declaration order.
std::vector<const platform::FieldInfo*> FieldsVisibleOn(const platform::ClassInfo& level);

}  // namespace game
