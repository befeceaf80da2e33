/*
 * Hides the object tagged "hair" on request if disable_hair is set; nothing here shows it again.
 */
#include "effects/FindHairs.h"

#include "platform/core/World.h"

namespace game {

void FindHairs::Find_hair() {
    if (!disable_hair) {
        return;
    }
    if (platform::GameObject* hair = GetWorld().FindWithTag("hair")) {
        hair->SetActive(false);
    }
}

}  // namespace game
