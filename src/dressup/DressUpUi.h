#pragma once

#include <cmath>
#include <cstddef>

#include <glm/glm.hpp>

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

// Small scene helpers shared by the dress-up screen's files; each tolerates absent objects, so
// that missing scene content is the error line of the set-up and not a crash later.
namespace game::dressup_ui {

// The UI image on the object itself. Looked up by class description rather than by
// dynamic_cast: a tab switch repaints every button.
inline platform::Image* ImageOn(const platform::GameObject* object) {
    if (object == nullptr) {
        return nullptr;
    }
    // Exactly an Image or a class derived from it, all on the single chain below Component.
    return static_cast<platform::Image*>(
        object->GetComponent(platform::ClassOf<platform::Image>()));
}

// The UI image on the object's child at `childIndex`.
inline platform::Image* ImageOnChild(const platform::GameObject* object, size_t childIndex) {
    return object != nullptr ? ImageOn(object->GetChild(childIndex)) : nullptr;
}

inline void SetAnimatorFlag(const platform::GameObject* object, const char* flag, bool value) {
    if (object == nullptr) {
        return;
    }
    if (auto* animator = object->GetComponent<platform::Animator>()) {
        animator->SetBool(flag, value);
    }
}

// Sizes the content object of a list of `count` buttons placed `step` apart.
inline void SizeListPanel(const platform::GameObject* panel, glm::vec3 step, size_t count) {
    if (panel == nullptr) {
        return;
    }
    if (auto* rect = panel->GetComponent<platform::RectTransform>()) {
        const float n = static_cast<float>(count);
        rect->SetSizeDelta({std::fabs(step.x * n), std::fabs(step.y * n)});
    }
}

}  // namespace game::dressup_ui
