/*
 * Switches the scene into and out of the blurred-background mode. Bluring chooses the direction
 * from the blur flag, and both directions take the same steps: the doll's layer, the flag, the
 * animations, the rain camera. Scene objects are looked up again at each change, so ones created
 * since the last change are included.
 */
#include "effects/BtnBlur.h"

#include "framework/ProcessWide.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "wardrobe/Doll.h"

namespace game {

namespace {

// Their animations run on in the blurred-background mode.
bool KeepsAnimating(const platform::GameObject& object) {
    // Compared exactly, unlike FindByName; renaming either object in the scene would freeze it
    // with the rest.
    return object.GetName() == "BtnPortert" || object.GetName() == "Camera";
}

}  // namespace

void BtnBlur::Awake() {
    ClaimInstanceLastCreatedWins(Instance, *this);
}

void BtnBlur::Bluring() {
    if (blur) {
        UnblurElements();
    } else {
        BlurElements();
    }
}

void BtnBlur::BlurElements() {
    SetDollBlurLayerActive(true);
    blur = true;
    StopAllAnimation();
    SetRainCameraEnabled(false);
}

// Sets fixed values instead of toggling, so the reset button can call it in either mode.
void BtnBlur::UnblurElements() {
    SetDollBlurLayerActive(false);
    blur = false;
    PlayAllAnimation();
    SetRainCameraEnabled(true);
}

platform::GameObject* BtnBlur::FindByName(const platform::GameObject& parent,
                                          std::string_view name) {
    platform::GameObject* found = nullptr;
    for (platform::GameObject* child : parent.Children()) {
        // Has no early exit, so later matches replace earlier ones: for "bg", children "bg1" and
        // "bg2" give "bg2".
        if (child->GetName().find(name) != std::string::npos) {
            found = child;
        }
    }
    return found;
}

void BtnBlur::SetDollBlurLayerActive(bool active) {
    // The doll the dress-up screen is dressing: the one doll in the scene (doll templates are
    // kept outside it).
    const Doll* doll = GetWorld().FindObjectOfType<Doll>();
    if (doll == nullptr) {
        return;
    }
    dollTr = platform::Ref<platform::GameObject>(&doll->GetGameObject());
    // Two levels deep: the outer match stays as it is and only the layer inside it is switched. A
    // doll without either level is left unchanged.
    if (platform::GameObject* bg = FindByName(*dollTr, "bg")) {
        if (platform::GameObject* layer = FindByName(*bg, "bg")) {
            layer->SetActive(active);
        }
    }
}

void BtnBlur::StopAllAnimation() {
    for (platform::Animator* animator : GetWorld().FindObjectsOfType<platform::Animator>()) {
        if (!KeepsAnimating(animator->GetGameObject())) {
            animator->SetEnabled(false);
        }
    }
    for (platform::ParticleSystem* effect :
         GetWorld().FindObjectsOfType<platform::ParticleSystem>()) {
        effect->Pause();
    }
}

// Needs no exception for the objects that kept animating, as enabling them again changes nothing.
void BtnBlur::PlayAllAnimation() {
    for (platform::Animator* animator : GetWorld().FindObjectsOfType<platform::Animator>()) {
        animator->SetEnabled(true);
    }
    for (platform::ParticleSystem* effect :
         GetWorld().FindObjectsOfType<platform::ParticleSystem>()) {
        effect->Play();
    }
}

void BtnBlur::SetRainCameraEnabled(bool enabled) {
    if (platform::GameObject* rain = GetWorld().FindWithTag("rain")) {
        if (auto* camera = rain->GetComponent<platform::Camera>()) {
            camera->SetEnabled(enabled);
        }
    }
}

}  // namespace game
