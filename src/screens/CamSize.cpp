#include "screens/CamSize.h"

#include "platform/anim/Animator.h"

namespace game {

void CamSize::Awake() {
    Instance = platform::Ref<CamSize>(this);
}

void CamSize::BtnPortret() {
    if (platform::GameObject* camera = cam.Get()) {
        if (auto* animator = camera->GetComponent<platform::Animator>()) {
            animator->SetBool("camSize", !portret);
        }
    }
    portret = !portret;
}

void CamSize::OnDestroy() {
    // A process-wide reference must not outlive the world whose registry it points into. By
    // identity: a Ref to this component already reads as absent during its teardown.
    if (Instance == platform::Ref<CamSize>(this)) {
        Instance = nullptr;
    }
}

}  // namespace game
