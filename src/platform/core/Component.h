#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"
#include "platform/core/Task.h"

namespace platform {

class GameObject;
class Transform;
class World;

// A behaviour attached to a scene object. The engine calls the hooks below; none of them needs
// to call its base class. Override them publicly: the frame loop looks at which ones a class
// overrides and visits only those. The order of the calls is documented in docs/lifecycle.md.
class Component : public Object {
public:
    // Awake: once, when the component is created on an active object, else at its object's
    // first activation. Template objects never wake.
    virtual void Awake() {}
    // OnEnable / OnDisable: on every change of "enabled and object active in hierarchy";
    // OnDisable also comes before destruction.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Start: once, before the first Update (the next frame for components created mid-frame).
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Immediate-mode interface drawing, after the scene is rendered.
    virtual void OnGUI() {}
    // Teardown, at the end of the frame in which the component or its object was destroyed.
    virtual void OnDestroy() {}

    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    World& GetWorld() const { return *world_; }

    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in hierarchy (and not destroyed).
    bool IsActiveAndEnabled() const;

    // Components on the same object; see GameObject for the rules.
    template <typename T>
    T* GetComponent() const;

    // Frame tasks. The first step runs inside this call; the task ends when it returns, when it
    // is stopped by name, when this component is destroyed or its object deactivated.
    TaskRef StartTask(std::string name, Task task);
    // Stops every task of that name started by this component.
    void StopTask(std::string_view name);
    void StopAllTasks();

    // The engine's per-class description of the component's concrete class.
    static void Reflect(ClassBuilder<Component>& c) { c.Name("Component"); }

private:
    friend class World;
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
    World* world_ = nullptr;
    bool enabled_ = true;
    // Lifecycle bookkeeping, owned by World.
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // OnEnable was the last of OnEnable/OnDisable to run
};

namespace detail {

template <typename T>
ClassInfo& BuildClass() {
    // One description per class, kept for the life of the process.
    static ClassInfo info;
    ClassBuilder<T> builder(info);
    T::Reflect(builder);
    PLATFORM_CHECK(!info.name.empty(), "a reflected class must call Name() in Reflect");
    if (info.base != nullptr) {
        info.allFields = info.base->allFields;
    }
    for (const FieldInfo& f : info.fields) {
        info.allFields.push_back(&f);
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        if constexpr (!std::is_same_v<T, Component>) {
            PLATFORM_CHECK(info.base != nullptr, "a component class must name its Base<>()");
        }
        if constexpr (!std::is_same_v<T, Component> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>) {
            info.create = []() -> Component* { return new T(); };
        }
        info.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        info.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        info.hasOnGUI = !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;
    }
    return info;
}

}  // namespace detail

}  // namespace platform
