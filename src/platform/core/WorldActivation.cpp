#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/WorldInternals.h"

// How the world tracks components and wakes, activates and enables them.

namespace platform {

using world_detail::ForEachInTree;

// ---- activation and enabling ----------------------------------------------------------------

void World::Track(Component& c) {
    const ClassInfo& cls = c.GetClass();
    if (cls.hasUpdate) {
        updateList_.push_back(&c);
    }
    if (cls.hasLateUpdate) {
        lateUpdateList_.push_back(&c);
    }
    if (cls.hasOnGUI) {
        guiList_.push_back(&c);
    }
    pendingStart_.push_back(&c);
}

void World::WakeAndEnable(Component& c) {
    if (c.IsDestroyed() || !c.gameObject_->activeInHierarchy_) {
        return;
    }
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.IsDestroyed() || !c.gameObject_->activeInHierarchy_) {
        return;
    }
    if (c.enabled_ && !c.enableNotified_) {
        c.enableNotified_ = true;
        c.OnEnable();
    }
}

void World::ActivateTree(GameObject& root) {
    // A snapshot of the tree: hooks may create, move or destroy objects while we walk.
    std::vector<GameObject*> objects;
    ForEachInTree(root, [&](GameObject& o) { objects.push_back(&o); });
    for (GameObject* o : objects) {
        if (o->IsDestroyed() || !o->activeInHierarchy_) {
            continue;
        }
        for (Component* c : o->Components()) {
            WakeAndEnable(*c);
        }
    }
}

void World::SettleActiveFlags(GameObject& o) {
    const bool active = o.activeSelf_ && (o.parent_ == nullptr || o.parent_->activeInHierarchy_);
    if (active != o.activeInHierarchy_) {
        o.activeInHierarchy_ = active;
        activationChanges_.push_back(&o);
    }
    // Only flags change here, so the child list can be walked as it is.
    for (const std::unique_ptr<GameObject>& child : o.children_) {
        SettleActiveFlags(*child);
    }
}

void World::OnActiveChanged(GameObject& object) {
    // First settle the flags of the whole subtree, then run the hooks, so that a hook sees the
    // final state of every object below. The objects that changed go on a list that nested
    // calls (a hook that activates something) share, each working past the end it found and
    // leaving the list as it was: activation allocates nothing once the list has grown.
    NoteSceneChange();
    const size_t first = activationChanges_.size();
    struct Restore {
        std::vector<GameObject*>& list;
        size_t size;
        ~Restore() { list.resize(size); }
    } restore{activationChanges_, first};
    SettleActiveFlags(object);
    if (!object.inScene_) {
        return;  // templates and detached trees have no lifecycle
    }
    const size_t end = activationChanges_.size();
    for (size_t i = first; i < end; ++i) {
        GameObject* o = activationChanges_[i];
        if (o->IsDestroyed()) {
            continue;
        }
        // By index, up to the components there were: one added by a hook wakes through
        // AddComponent, and the list only shrinks in the destroy flush.
        const size_t count = o->components_.size();
        for (size_t k = 0; k < count && k < o->components_.size(); ++k) {
            Component* c = o->components_[k].get();
            if (c->IsDestroyed()) {
                continue;
            }
            if (o->activeInHierarchy_) {
                WakeAndEnable(*c);
            } else {
                // Deactivation ends the object's frame tasks; disabling a component does not.
                tasks_.StopAllOf(*c);
                if (c->enableNotified_ && !c->IsDestroyed()) {
                    c->enableNotified_ = false;
                    c->OnDisable();
                }
            }
        }
    }
}

void World::OnEnabledChanged(Component& c) {
    NoteSceneChange();
    GameObject& o = *c.gameObject_;
    if (!o.inScene_ || !o.activeInHierarchy_) {
        return;
    }
    if (c.enabled_) {
        WakeAndEnable(c);
    } else if (c.enableNotified_) {
        c.enableNotified_ = false;
        c.OnDisable();
    }
}

}  // namespace platform
