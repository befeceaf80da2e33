/*
 * Answers questions about a scene object's place in the tree and its components, and passes
 * messages to them. Changes of the active state and new components are handed to the World. The
 * child and component lists can still hold destroyed entries, so the lookups and counts skip
 * these.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace platform {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || IsDestroyed()) {
        return;
    }
    // Set before the world is told, so that OnActiveChanged finds the new value.
    activeSelf_ = active;
    world_.OnActiveChanged(*this);
}

GameObject& GameObject::GetRoot() {
    GameObject* o = this;
    while (o->parent_ != nullptr) {
        o = o->parent_;
    }
    return *o;
}

size_t GameObject::ChildCount() const {
    size_t n = 0;
    for (const auto& c : children_) {
        n += c->IsDestroyed() ? 0 : 1;
    }
    return n;
}

// The index counts live children only, in step with ChildCount: with a destroyed child followed by
// A and B, index 1 gives B. An index past the end gives null.
GameObject* GameObject::GetChild(size_t index) const {
    for (const auto& c : children_) {
        if (!c->IsDestroyed()) {
            if (index == 0) {
                return c.get();
            }
            --index;
        }
    }
    return nullptr;
}

// The result is a separate list, so a caller can walk it while children_ changes.
std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) {
        if (!c->IsDestroyed()) {
            out.push_back(c.get());
        }
    }
    return out;
}

// Looks at direct children only; when several share the name, the first one wins.
GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& c : children_) {
        if (!c->IsDestroyed() && c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

size_t GameObject::SiblingIndex() const {
    std::vector<GameObject*> siblings = parent_ ? parent_->Children() : world_.RootObjects();
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i] == this) {
            return i;
        }
    }
    // Reached when the object is not in the list, as a destroyed child is, so 0 does not prove
    // that it comes first.
    return 0;
}

// The walk starts at the parent, so an object is not a child of itself, while ancestors at any
// depth count.
bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o != nullptr; o = o->parent_) {
        if (o == &ancestor) {
            return true;
        }
    }
    return false;
}

Component& GameObject::AddComponent(const ClassInfo& cls) {
    return world_.AddComponent(*this, cls);
}

// IsA also accepts subclasses, so asking for a base class gives the first live component derived
// from it, in list order.
Component* GameObject::GetComponent(const ClassInfo& cls) const {
    for (const auto& c : components_) {
        if (!c->IsDestroyed() && c->GetClass().IsA(cls)) {
            return c.get();
        }
    }
    return nullptr;
}

std::vector<Component*> GameObject::GetComponents(const ClassInfo& cls) const {
    std::vector<Component*> out;
    for (const auto& c : components_) {
        if (!c->IsDestroyed() && c->GetClass().IsA(cls)) {
            out.push_back(c.get());
        }
    }
    return out;
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> out;
    out.reserve(components_.size());
    for (const auto& c : components_) {
        if (!c->IsDestroyed()) {
            out.push_back(c.get());
        }
    }
    return out;
}

size_t GameObject::ComponentCount() const {
    size_t n = 0;
    for (const auto& c : components_) {
        n += c->IsDestroyed() ? 0 : 1;
    }
    return n;
}

int GameObject::SendMessage(std::string_view method, const MethodArgument& argument) {
    int called = 0;
    // A snapshot: a handler may add or destroy components while we walk.
    for (Component* c : Components()) {
        // An earlier handler may have destroyed this component after the snapshot was taken.
        // Components that a handler adds are not in the snapshot and miss this message.
        if (c->IsDestroyed()) {
            continue;
        }
        if (const MethodInfo* m = c->GetClass().FindMethod(method)) {
            // A component counts as called only when invoke reports true, so finding the method is
            // not enough.
            if (m->invoke(*c, argument)) {
                ++called;
            }
        }
    }
    return called;
}

int GameObject::BroadcastMessage(std::string_view method, const MethodArgument& argument) {
    // The caller's list of children was taken before their handlers ran, so a sibling's handler
    // may have destroyed this object in the meantime.
    if (IsDestroyed()) {
        return 0;
    }
    int called = SendMessage(method, argument);
    // The children are listed after this object's own handlers have run, so the walk follows the
    // tree as they left it. Each child finishes its whole subtree before the next one starts.
    for (GameObject* child : Children()) {
        called += child->BroadcastMessage(method, argument);
    }
    return called;
}

}  // namespace platform
