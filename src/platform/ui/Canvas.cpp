/*
 * Works out the scale of a canvas tree, the layer a canvas is drawn in and the placement of a root
 * canvas on the screen. The answers are computed anew at each call by walking up the parents, so a
 * changed hierarchy, enabled state or screen size needs no notification. PlaceOnScreen builds on
 * GetScaleFactor, which uses ScaleForScreenSize when the canvas scales with the screen.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace platform {

float ScaleForScreenSize(glm::vec2 screen, glm::vec2 reference, float match) {
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) {
        return 1.0f;
    }
    // For a 1600 x 600 screen and an 800 x 600 reference the logarithms are 1 and 0: match 0 gives
    // 2, match 1 gives 1 and match 0.5 gives 2^0.5, about 1.41.
    float logWidth = std::log2(screen.x / reference.x);
    float logHeight = std::log2(screen.y / reference.y);
    float t = std::clamp(match, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * t);
}

void Canvas::Awake() {
    EnsureRectTransform(GetGameObject()).ForgetComponents();
}

bool Canvas::IsRootCanvas() const {
    for (const GameObject* o = GetGameObject().GetParent(); o != nullptr; o = o->GetParent()) {
        if (FindComponent<Canvas>(*o) != nullptr) {
            return false;
        }
    }
    return true;
}

Canvas& Canvas::GetRootCanvas() {
    Canvas* root = this;
    for (const GameObject* o = GetGameObject().GetParent(); o != nullptr; o = o->GetParent()) {
        if (Canvas* c = FindComponent<Canvas>(*o)) {
            root = c;
        }
    }
    return *root;
}

float Canvas::GetScaleFactor() const {
    const Canvas* root = this;
    for (const GameObject* o = GetGameObject().GetParent(); o != nullptr; o = o->GetParent()) {
        if (const Canvas* c = FindComponent<Canvas>(*o)) {
            root = c;
        }
    }
    if (root != this) {
        // One level deep at most: the topmost canvas finds none above itself and goes on below.
        return root->GetScaleFactor();
    }
    float scale = scaleFactor;
    if (uiScaleMode == CanvasScaleMode::ScaleWithScreenSize) {
        const Screen& screen = GetWorld().GetScreen();
        scale = ScaleForScreenSize(glm::vec2(screen.width, screen.height), referenceResolution,
                                   matchWidthOrHeight);
    }
    // PlaceOnScreen divides by the result, so zero, negative, infinite and NaN scales fall back to
    // 1.
    return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

Canvas* Canvas::GetSortingCanvas() {
    if (!IsActiveAndEnabled()) {
        return nullptr;
    }
    Canvas* sorting = nullptr;
    Canvas* topmost = this;
    for (const GameObject* o = &GetGameObject(); o != nullptr; o = o->GetParent()) {
        Canvas* c = FindComponent<Canvas>(*o);
        if (c == nullptr) {
            continue;
        }
        // Checked even after a sorting canvas is found, since a disabled canvas further up still
        // hides this one.
        if (!c->IsEnabled()) {
            return nullptr;
        }
        if (sorting == nullptr && c->overrideSorting) {
            sorting = c;  // on a root canvas the flag changes nothing: the root is the answer
        }
        topmost = c;
    }
    return sorting != nullptr ? sorting : topmost;
}

ScreenPlacement Canvas::PlaceOnScreen() {
    const Screen& screen = GetWorld().GetScreen();
    glm::vec2 screenSize(static_cast<float>(screen.width), static_cast<float>(screen.height));
    float scale = GetScaleFactor();
    RectTransform* rect = FindComponent<RectTransform>(GetGameObject());
    ScreenPlacement placement;
    placement.pivot = rect != nullptr ? rect->GetPivot() : glm::vec2(0.5f);
    // At scale 2 on a 1600 x 1200 screen the size is 800 x 600 canvas units, while a centred pivot
    // lands at pixel (800, 600).
    placement.size = screenSize / scale;
    placement.screenPivot = placement.pivot * screenSize;
    placement.screenScale = glm::vec2(scale);
    if (rect != nullptr) {
        rect->PlaceAsScreen(placement.size, placement.screenPivot, scale);
    }
    return placement;
}

}  // namespace platform
