#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Bounds.h"

namespace game {

// Class-level lookups over the scene: components by a base class or an interface (any type a
// dynamic_cast can reach), and the world box an object occupies with everything below it.
// Results are for the current call; keep a Ref to hold on to a component.
class SceneUtils {
public:
    // The first component of the object, in its component order, that is a T; null if none.
    template <typename T>
    static T* FindFirstComponentOfBaseTypeInObject(const platform::GameObject& object) {
        return object.GetComponent<T>();
    }

    // Every component of the object that is a T, in component order; empty if none.
    template <typename T>
    static std::vector<T*> FindComponentsOfBaseTypeInObject(const platform::GameObject& object) {
        return object.GetComponents<T>();
    }

    // The component that the lookup by type finds first on the object for the interface I.
    template <typename I>
    static I* GetInterfaceComponent(const platform::GameObject& object) {
        return object.GetComponent<I>();
    }
    template <typename I>
    static I* GetInterfaceComponent(const platform::Component& component) {
        return GetInterfaceComponent<I>(component.GetGameObject());
    }

    // Every component on an active scene object that offers the interface I, once each, in
    // scene order: an object with two I components gives both, an object whose other
    // components offer nothing gives its I once. Engine components never offer a game
    // interface, so what is found are the game's script components.
    template <typename I>
    static std::vector<I*> FindObjectsOfInterface(const platform::World& world) {
        std::vector<I*> out;
        for (platform::Component* c : world.FindObjectsOfType<platform::Component>()) {
            if (I* offering = dynamic_cast<I*>(c)) {
                out.push_back(offering);
            }
        }
        return out;
    }

    // The world box of the object's renderer (or a zero-size box at the object's position
    // when it has none), grown by the renderers of every object below it, active or not.
    static platform::Bounds GetBoundsOfObjectWithItsChildren(const platform::GameObject& object);
    // Grows `bounds` by the renderers below `object`, depth first, in child order.
    static void AddChildrenToBounds(platform::Bounds& bounds, const platform::GameObject& object);
};

}  // namespace game
