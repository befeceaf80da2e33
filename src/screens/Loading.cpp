/*
 * Advances the bar by game time and requests the next scene when it is full. The progress lives in
 * the image itself, so a fill amount set beforehand shortens the wait.
 */
#include "screens/Loading.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace game {

namespace {
constexpr double kFillSeconds = 6.0;
constexpr const char* kDressUpScene = "GameDressUp";
}  // namespace

void Loading::Update() {
    platform::Image* image = fill.Get();
    if (image == nullptr) {
        if (!reportedMissingFill) {
            reportedMissingFill = true;
            platform::Log::ErrorF(
                "fill is not set in Loading on object {}, so the bar never fills and the game "
                "stays on the loading screen. Set it to the bar's image in the Inspector",
                GetGameObject().GetName());
        }
        return;
    }
    // The image keeps the sum within [0, 1], so a long frame fills the bar at once.
    const double step = GetWorld().Time().deltaTime / kFillSeconds;
    // At 60 frames per second each step is about 0.0028, so an empty bar takes some 360 frames.
    image->SetFillAmount(image->GetFillAmount() + static_cast<float>(step));
    // Exact comparison works because the clamp stops the sum at 1.0 itself.
    if (image->GetFillAmount() == 1.0f) {
        GetWorld().LoadScene(kDressUpScene);
    }
}

}  // namespace game
