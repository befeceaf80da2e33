#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {

class World;

// A scene object: name, tag, active flag, transform, ordered children and ordered components.
// It owns its children and components. Destroyed objects (and their components) are skipped by
// every query below from the moment Destroy is called.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& GetTag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    // Runs Awake, OnEnable and OnDisable of the objects below as their state changes.
    void SetActive(bool active);

    // Kept outside the scene: never woken, updated or found by scene queries.
    bool IsTemplate() const { return isTemplate_; }

    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }
    World& GetWorld() const { return world_; }

    GameObject* GetParent() const { return parent_; }
    GameObject& GetRoot();
    size_t ChildCount() const;
    GameObject* GetChild(size_t index) const;
    std::vector<GameObject*> Children() const;
    // Calls `visit` with each live child in order, without copying the child list: for walks
    // that neither add, remove nor re-parent children of this object (layouts, hit tests).
    // Children added during the walk are not visited.
    template <typename F>
    void VisitChildren(F&& visit) const;
    // The first direct child with that name, active or not.
    GameObject* FindChild(std::string_view name) const;
    // Position among the parent's live children (or among the scene roots).
    size_t SiblingIndex() const;
    bool IsChildOf(const GameObject& ancestor) const;

    template <typename T>
    T& AddComponent();
    Component& AddComponent(const ClassInfo& cls);

    // The first component, in this object's order, that is a T (a class or an interface).
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    std::vector<T*> GetComponents() const;
    // This object first, then its descendants depth first.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // GetComponentInChildren on active objects, seeing also what was destroyed and is not torn
    // down yet. For teardown hooks (OnDisable and OnDestroy in the destroy flush), to which their
    // own object already counts as absent.
    template <typename T>
    T* GetComponentInChildrenBeingTornDown() const;

    // The same lookups by class description: exactly that class or one derived from it.
    Component* GetComponent(const ClassInfo& cls) const;
    std::vector<Component*> GetComponents(const ClassInfo& cls) const;
    std::vector<Component*> Components() const;
    size_t ComponentCount() const;

    // Calls the method on every component of this object that has one (by its class
    // description); components without it are passed over silently. Returns how many were
    // called.
    int SendMessage(std::string_view method, const MethodArgument& argument = {});
    // The same on this object and every object below it, active or not, depth first.
    int BroadcastMessage(std::string_view method, const MethodArgument& argument = {});

    static void Reflect(ClassBuilder<GameObject>& c) { c.Name("GameObject"); }

private:
    friend class World;
    friend class Transform;

    template <typename F>
    void VisitComponents(bool includeInactive, F&& visit) const;
    template <typename F>
    void VisitComponentsBeingTornDown(F&& visit) const;

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set when the object enters the scene
    bool isTemplate_ = false;
    bool inScene_ = false;
    bool survivesSceneLoad_ = false;
    GameObject* parent_ = nullptr;  // the owner of this object, or null for roots
    Transform transform_{*this};
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <typename F>
void GameObject::VisitChildren(F&& visit) const {
    const size_t count = children_.size();
    for (size_t i = 0; i < count; ++i) {
        GameObject& child = *children_[i];
        if (!child.IsDestroyed()) {
            visit(child);
        }
    }
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (!c->IsDestroyed()) {
            if (T* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (!c->IsDestroyed()) {
            if (T* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
    }
    return out;
}

template <typename F>
void GameObject::VisitComponents(bool includeInactive, F&& visit) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) {
        return;
    }
    for (const auto& c : components_) {
        if (!c->IsDestroyed() && !visit(c.get())) {
            return;
        }
    }
    for (const auto& child : children_) {
        child->VisitComponents(includeInactive, visit);
    }
}

template <typename F>
void GameObject::VisitComponentsBeingTornDown(F&& visit) const {
    if (!activeInHierarchy_) {
        return;
    }
    for (const auto& c : components_) {
        if (!visit(c.get())) {
            return;
        }
    }
    for (const auto& child : children_) {
        child->VisitComponentsBeingTornDown(visit);
    }
}

template <typename T>
T* GameObject::GetComponentInChildrenBeingTornDown() const {
    T* found = nullptr;
    VisitComponentsBeingTornDown([&](Component* c) {
        if (found == nullptr) {
            found = dynamic_cast<T*>(c);
        }
        return found == nullptr;
    });
    return found;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    VisitComponents(includeInactive, [&](Component* c) {
        if (found == nullptr) {
            found = dynamic_cast<T*>(c);
        }
        return true;
    });
    return found;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitComponents(includeInactive, [&](Component* c) {
        if (T* t = dynamic_cast<T*>(c)) {
            out.push_back(t);
        }
        return true;
    });
    return out;
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace platform
