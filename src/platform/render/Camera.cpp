/*
 * Maps points between screen pixels, world space and clip space for an orthographic camera, and
 * picks and draws cameras. The conversions share HalfExtents for the visible size and ZoomOffset
 * for the shifted centre, so a change to either moves drawing and picking together. Pixel sizes
 * come from the target texture when one is set, else from the world's screen.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/World.h"
#include "platform/render/SceneRenderer.h"

namespace platform {

int Camera::GetPixelWidth() const {
    if (const RenderTexture* target = targetTexture.Get()) {
        return target->width > 0 ? target->width : 0;
    }
    return GetWorld().GetScreen().width;
}

int Camera::GetPixelHeight() const {
    if (const RenderTexture* target = targetTexture.Get()) {
        return target->height > 0 ? target->height : 0;
    }
    return GetWorld().GetScreen().height;
}

float Camera::GetAspect() const {
    const int w = GetPixelWidth();
    const int h = GetPixelHeight();
    return (w > 0 && h > 0) ? float(w) / float(h) : 1.0f;
}

namespace {

// NaN fails the comparison too, so it also counts as 1 and HalfExtents never divides by zero.
float Magnification(float zoom) {
    return zoom > 0.0f ? zoom : 1.0f;
}

}  // namespace

glm::vec2 Camera::HalfExtents() const {
    const float half = orthographicSize / Magnification(zoom);
    return glm::vec2(half * GetAspect(), half);
}

glm::vec2 Camera::ZoomOffset() const {
    // The framing's point at zoomCentre stays put: it lay zoomCentre * framed half-extents from
    // the centre and lies zoomCentre * zoomed half-extents from the new one.
    const glm::vec2 framed(orthographicSize * GetAspect(), orthographicSize);
    // With size 5, aspect 1, zoom 2 and zoomCentre (1, 0), the half-extents shrink from 5 to 2.5
    // and the centre moves 2.5 right: the view spans x 0 to 5, its right edge unmoved.
    return zoomCentre * (framed - HalfExtents());
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screenPoint) const {
    const glm::vec2 pixels(GetPixelWidth(), GetPixelHeight());
    const glm::vec2 half = HalfExtents();
    glm::vec2 centred = ZoomOffset();
    for (int i = 0; i < 2; ++i) {
        // Pixel 600 of 800 becomes 0.5, half way from centre to right edge. An axis without pixels
        // yields the view's centre.
        centred[i] +=
            pixels[i] > 0.0f ? (screenPoint[i] / pixels[i] * 2.0f - 1.0f) * half[i] : 0.0f;
    }
    const Transform& t = GetTransform();
    return t.GetPosition() + t.GetRotation() * glm::vec3(centred, screenPoint.z);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint) const {
    const Transform& t = GetTransform();
    // Undoes ScreenToWorldPoint's steps in reverse; the zoom offset lies along the camera's axes,
    // so it comes off after the rotation.
    const glm::vec3 view = glm::inverse(t.GetRotation()) * (worldPoint - t.GetPosition()) -
                           glm::vec3(ZoomOffset(), 0.0f);
    const glm::vec2 pixels(GetPixelWidth(), GetPixelHeight());
    const glm::vec2 half = HalfExtents();
    glm::vec3 screen(0.0f, 0.0f, view.z);
    for (int i = 0; i < 2; ++i) {
        // A view of no size shows everything at its centre.
        const float normalised = half[i] != 0.0f ? view[i] / half[i] : 0.0f;
        screen[i] = (normalised + 1.0f) * 0.5f * pixels[i];
    }
    return screen;
}

glm::mat4 Camera::GetWorldToClipMatrix() const {
    const Transform& t = GetTransform();
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.GetPosition()) *
                                    glm::mat4_cast(t.GetRotation()) *
                                    glm::translate(glm::mat4(1.0f), glm::vec3(ZoomOffset(), 0.0f));
    const glm::vec2 half = HalfExtents();
    glm::mat4 viewToClip(1.0f);
    // A view of no size collapses to the centre here as well, instead of dividing by zero. The z
    // scale stays 1, keeping depth in world units.
    viewToClip[0][0] = half.x != 0.0f ? 1.0f / half.x : 0.0f;
    viewToClip[1][1] = half.y != 0.0f ? 1.0f / half.y : 0.0f;
    return viewToClip * glm::inverse(cameraToWorld);
}

bool Camera::Render() {
    SceneRenderer* renderer = GetWorld().OptionalService<SceneRenderer>();
    if (renderer == nullptr) {
        return false;
    }
    if (RenderTexture* target = targetTexture.Get()) {
        target->Allocate();
    }
    renderer->RenderCamera(*this);
    return true;
}

Camera* Camera::Main(const World& world) {
    Camera* firstOnScreen = nullptr;
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (!camera->IsEnabled()) {
            continue;
        }
        if (camera->GetGameObject().GetTag() == "MainCamera") {
            return camera;
        }
        // Only a fallback: the loop goes on because a later camera may carry the tag, which wins
        // even when that camera draws to a texture.
        if (firstOnScreen == nullptr && !camera->targetTexture) {
            firstOnScreen = camera;
        }
    }
    return firstOnScreen;
}

}  // namespace platform
