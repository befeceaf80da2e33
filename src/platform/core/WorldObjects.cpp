#include "platform/core/World.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "platform/core/WorldInternals.h"

// The world's objects: creating and spawning them, templates, adding components, copying,
// re-parenting and finding them.

namespace platform {

using world_detail::CheckCanTakeChildren;
using world_detail::ForEachInTree;

// ---- creation -------------------------------------------------------------------------------

void World::Register(Object& object, const ClassInfo& cls) {
    NoteSceneChange();
    registry_.Add(object, cls);
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    PLATFORM_CHECK(parent == nullptr || parent->inScene_, "CreateObject takes a scene parent");
    CheckCanTakeChildren(parent);
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    Register(ref, ClassOf<GameObject>());
    ref.inScene_ = true;
    ref.activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    Attach(std::move(object), parent);
    return ref;
}

GameObject& World::CreateDetached(std::string name, GameObject* parent) {
    PLATFORM_CHECK(parent == nullptr || (!parent->inScene_ && !parent->isTemplate_),
                   "a detached object's parent must be detached too");
    CheckCanTakeChildren(parent);
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    Register(ref, ClassOf<GameObject>());
    if (parent != nullptr) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        detached_.push_back(std::move(object));
    }
    return ref;
}

void World::Spawn(GameObject& detachedRoot, GameObject* parent) {
    PLATFORM_CHECK(parent == nullptr || parent->inScene_, "Spawn takes a scene parent");
    CheckCanTakeChildren(parent);
    PlaceInScene(detachedRoot, parent);
    ActivateTree(detachedRoot);
}

void World::SpawnAll(const std::vector<GameObject*>& detachedRoots) {
    // Every root is in the scene before the first Awake, so that an Awake can find objects of
    // roots listed after its own.
    for (GameObject* root : detachedRoots) {
        PlaceInScene(*root, nullptr);
    }
    for (GameObject* root : detachedRoots) {
        if (!root->IsDestroyed()) {
            ActivateTree(*root);
        }
    }
}

void World::PlaceInScene(GameObject& detachedRoot, GameObject* parent) {
    PLATFORM_CHECK(
        detachedRoot.parent_ == nullptr && !detachedRoot.inScene_ && !detachedRoot.isTemplate_,
        "Spawn takes the root of a detached tree");
    std::unique_ptr<GameObject> owned = Detach(detachedRoot);
    detachedRoot.inScene_ = true;  // before Attach, which files a root by where it belongs
    Attach(std::move(owned), parent);
    ForEachInTree(detachedRoot, [this](GameObject& o) {
        o.inScene_ = true;
        o.activeInHierarchy_ =
            o.activeSelf_ && (o.parent_ == nullptr || o.parent_->activeInHierarchy_);
        for (auto& c : o.components_) {
            Track(*c);
        }
    });
}

void World::KeepAsTemplate(GameObject& detachedRoot) {
    PLATFORM_CHECK(
        detachedRoot.parent_ == nullptr && !detachedRoot.inScene_ && !detachedRoot.isTemplate_,
        "KeepAsTemplate takes the root of a detached tree");
    std::unique_ptr<GameObject> owned = Detach(detachedRoot);
    ForEachInTree(detachedRoot, [](GameObject& o) {
        o.isTemplate_ = true;
        o.activeInHierarchy_ =
            o.activeSelf_ && (o.parent_ == nullptr || o.parent_->activeInHierarchy_);
    });
    templates_.push_back(std::move(owned));
}

Component& World::AddComponent(GameObject& object, const ClassInfo& cls) {
    PLATFORM_CHECK(cls.create != nullptr, "AddComponent needs a concrete component class");
    PLATFORM_CHECK(!object.IsDestroyed(), "AddComponent on a destroyed object");
    std::unique_ptr<Component> owned(cls.create());
    Component& c = *owned;
    Register(c, cls);
    c.gameObject_ = &object;
    c.world_ = this;
    object.components_.push_back(std::move(owned));
    if (object.inScene_) {
        Track(c);
        WakeAndEnable(c);
    }
    return c;
}

// ---- copying --------------------------------------------------------------------------------

namespace {

// Maps every object and component of the original tree to its counterpart in the copy.
class CopyContext : public ReferenceContext {
public:
    Object* Remap(Object* original) override {
        auto it = map.find(original);
        return it == map.end() ? original : it->second;
    }
    std::unordered_map<const Object*, Object*> map;
};

}  // namespace

GameObject& World::Instantiate(const GameObject& original) {
    PLATFORM_CHECK(!original.IsDestroyed(), "Instantiate of a destroyed object");
    CopyContext context;
    std::vector<std::pair<const Component*, Component*>> components;

    auto copyTree = [&](auto& self, const GameObject& from, GameObject* parent) -> GameObject& {
        GameObject& to = CreateDetached(from.name_, parent);
        to.tag_ = from.tag_;
        to.activeSelf_ = from.activeSelf_;
        to.transform_.SetLocalPosition(from.transform_.GetLocalPosition());
        to.transform_.SetLocalRotation(from.transform_.GetLocalRotation());
        to.transform_.SetLocalScale(from.transform_.GetLocalScale());
        context.map[&from] = &to;
        for (const auto& c : from.components_) {
            if (c->IsDestroyed()) {
                continue;
            }
            Component& copy = AddComponent(to, c->GetClass());
            copy.enabled_ = c->enabled_;
            context.map[c.get()] = &copy;
            components.emplace_back(c.get(), &copy);
        }
        for (const auto& child : from.children_) {
            if (!child->IsDestroyed()) {
                self(self, *child, &to);
            }
        }
        return to;
    };
    GameObject& root = copyTree(copyTree, original, nullptr);
    root.name_ = original.name_ + "(Clone)";
    // The copy goes where the original is in the world: a copied child keeps its world place.
    if (original.parent_ != nullptr) {
        const Transform& t = original.transform_;
        root.transform_.SetLocalPosition(t.GetPosition());
        root.transform_.SetLocalRotation(t.GetRotation());
        root.transform_.SetLocalScale(t.GetLossyScale());
    }

    // Every field is set before the first Awake, so a component may use its references there.
    for (auto& [from, to] : components) {
        for (const FieldInfo* f : from->GetClass().allFields) {
            if (f->IsSaved()) {
                f->ops->copy(f->AddressIn(*to), f->AddressIn(*from), context);
            }
        }
    }
    Spawn(root, nullptr);
    return root;
}

// ---- re-parenting ---------------------------------------------------------------------------

std::unique_ptr<GameObject> World::Detach(GameObject& object) {
    auto& siblings = object.parent_       ? object.parent_->children_
                     : object.isTemplate_ ? templates_
                     : object.inScene_    ? roots_
                                          : detached_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(),
                     [&](const std::unique_ptr<GameObject>& o) { return o.get() == &object; });
    PLATFORM_CHECK(it != siblings.end(), "an object is always owned by its parent or its world");
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    object.parent_ = nullptr;
    return owned;
}

void World::Attach(std::unique_ptr<GameObject> object, GameObject* parent) {
    object->parent_ = parent;
    if (parent != nullptr) {
        parent->children_.push_back(std::move(object));
    } else if (object->isTemplate_) {
        templates_.push_back(std::move(object));
    } else if (object->inScene_) {
        roots_.push_back(std::move(object));
    } else {
        detached_.push_back(std::move(object));
    }
}

void World::Reparent(GameObject& object, GameObject* newParent) {
    if (object.parent_ == newParent || object.IsDestroyed()) {
        return;
    }
    PLATFORM_CHECK(newParent == nullptr || (newParent != &object && !newParent->IsChildOf(object)),
                   "an object cannot become a child of itself or of its descendants");
    CheckCanTakeChildren(newParent);
    PLATFORM_CHECK(newParent == nullptr || (newParent->inScene_ == object.inScene_ &&
                                            newParent->isTemplate_ == object.isTemplate_),
                   "re-parenting stays within the scene, a template, or a detached tree");
    std::unique_ptr<GameObject> owned = Detach(object);
    Attach(std::move(owned), newParent);
    OnActiveChanged(object);
}

void World::DontDestroyOnLoad(GameObject& object) {
    object.GetRoot().survivesSceneLoad_ = true;
}

// ---- queries --------------------------------------------------------------------------------

GameObject* World::Find(std::string_view name) const {
    GameObject* found = nullptr;
    VisitScene([&](GameObject& o) {
        if (found == nullptr && o.name_ == name) {
            found = &o;
        }
        return found == nullptr;
    });
    return found;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    VisitScene([&](GameObject& o) {
        if (found == nullptr && o.tag_ == tag) {
            found = &o;
        }
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    VisitScene([&](GameObject& o) {
        if (o.tag_ == tag) {
            out.push_back(&o);
        }
        return true;
    });
    return out;
}

std::vector<GameObject*> World::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& r : roots_) {
        if (!r->IsDestroyed()) {
            out.push_back(r.get());
        }
    }
    return out;
}

std::vector<GameObject*> World::Templates() const {
    std::vector<GameObject*> out;
    for (const auto& t : templates_) {
        if (!t->IsDestroyed()) {
            out.push_back(t.get());
        }
    }
    return out;
}

}  // namespace platform
