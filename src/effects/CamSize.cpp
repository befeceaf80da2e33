/*
 * Flips the camera animator's zoom flag and keeps the matching state in portret.
 */
#include "effects/CamSize.h"

#include "framework/ProcessWide.h"
#include "platform/anim/Animator.h"

namespace game {

void CamSize::Awake() {
    ClaimInstanceLastCreatedWins(Instance, *this);
}

void CamSize::BtnPortret() {
    if (platform::GameObject* camera = cam.Get()) {
        if (auto* animator = camera->GetComponent<platform::Animator>()) {
            animator->SetBool("camSize", !portret);
        }
    }
    // Flips even without a camera or animator, after the old value was used.
    portret = !portret;
}

}  // namespace game
