#pragma once

// What the World's source files share (World.cpp, WorldObjects.cpp, WorldActivation.cpp); not
// for other code.

#include "platform/core/GameObject.h"

namespace platform::world_detail {

// Everything below a destroyed object is released with it at the end of the frame, so an object
// put there now would be freed while the frame loop still lists its components.
inline void CheckCanTakeChildren(const GameObject* parent) {
    PLATFORM_CHECK(parent == nullptr || !parent->IsDestroyed(),
                   "a destroyed object takes no new children");
}

template <typename F>
void ForEachInTree(GameObject& root, F&& f) {
    f(root);
    for (GameObject* child : root.Children()) {
        ForEachInTree(*child, f);
    }
}

}  // namespace platform::world_detail
