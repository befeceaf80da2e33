// GameDressUp: framing the camera for the selected tab, with a linear glide.

#include "dressup/GameDressUp.h"
#include "platform/core/World.h"

namespace game {

using platform::GameObject;

namespace {

// Positions closer than this (squared distance, single precision) count as equal.
constexpr float kSamePositionSquaredDistance = 1e-10f;

bool SamePosition(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z < kSamePositionSquaredDistance;
}

// The glide's progress, kept within [0, 1] (a progress that is not a number counts as 0).
float ClampProgress(float t) {
    if (!(t > 0.0f)) {
        return 0.0f;
    }
    return t > 1.0f ? 1.0f : t;
}

}  // namespace

void GameDressUp::SetCameraParamsForItemGroup(int groupIndex) {
    if (groupIndex < 0 || static_cast<size_t>(groupIndex) >= itemGroups.size()) {
        return;
    }
    const EquippableItemGroup* group = itemGroups[static_cast<size_t>(groupIndex)].Get();
    // The marker: the first camera on the group's object or an active object below it.
    const platform::Camera* marker =
        group != nullptr ? group->GetGameObject().GetComponentInChildren<platform::Camera>()
                         : nullptr;
    if (marker != nullptr) {
        LerpCameraToPosAndSize(marker->GetTransform().GetPosition(), marker->orthographicSize);
    } else {
        LerpCameraToPosAndSize(defaultCameraPos, defaultCameraOrthoSize);
    }
}

void GameDressUp::LerpCameraToPosAndSize(glm::vec3 reqPos, float reqSize) {
    const platform::Camera* cam = camera.Get();
    if (cam == nullptr) {
        return;
    }
    // Where the camera stands now, also while an earlier glide is under way.
    if (SamePosition(GetTransform().GetPosition(), reqPos) && cam->orthographicSize == reqSize) {
        return;
    }
    if (cameraTransitionDurationSec == 0.0f) {
        SetCameraPosAndSize(reqPos, reqSize);
        return;
    }
    StartTask("LerpCameraToPosAndSize", CameraGlide(reqPos, reqSize));
}

void GameDressUp::SetCameraPosAndSize(glm::vec3 reqPos, float reqSize) {
    GetTransform().SetPosition(reqPos);
    if (platform::Camera* cam = camera.Get()) {
        cam->orthographicSize = reqSize;
    }
}

platform::Task GameDressUp::CameraGlide(glm::vec3 reqPos, float reqSize) {
    const float transitionStartTimestamp = static_cast<float>(GetWorld().Time().gameTime);
    const float transitionEndTimestamp = transitionStartTimestamp + cameraTransitionDurationSec;
    const glm::vec3 initialPos = GetTransform().GetPosition();
    const platform::Camera* cam = camera.Get();
    const float initialSize = cam != nullptr ? cam->orthographicSize : reqSize;
    while (true) {
        const float now = static_cast<float>(GetWorld().Time().gameTime);
        if (!(now < transitionEndTimestamp)) {
            // Exactly on the target, not approximately.
            SetCameraPosAndSize(reqPos, reqSize);
            co_return;
        }
        // Overlapping glides each write every frame; the one started last finishes last.
        const float t =
            ClampProgress((now - transitionStartTimestamp) / cameraTransitionDurationSec);
        SetCameraPosAndSize(initialPos + (reqPos - initialPos) * t,
                            initialSize + (reqSize - initialSize) * t);
        co_await platform::NextFrame{};
    }
}

}  // namespace game
