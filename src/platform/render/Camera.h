#pragma once

#include <glm/glm.hpp>

#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/render/RenderTexture.h"

namespace platform {

enum class CameraClearFlags : int32_t {
    SolidColor = 0,  // fill with backgroundColor before drawing
    Nothing = 1,     // draw over what is there (an overlay camera)
};

// An orthographic camera placed by its object: it looks along the object's +z axis (rotated
// with the object, never scaled), with the object's y axis up on the screen. It sees
// orthographicSize world units above and below its centre, and as far to the sides as the
// aspect of its picture (its target texture, else the screen) allows.
//
// A zoom magnifies that framing without changing it: at zoom z the camera sees 1/z of it,
// and the point zoomCentre of the framing (in view units, -1 to 1 from the bottom-left to the
// top-right corner) stays where it is on the picture. Whoever frames the camera (its place and
// size) and whoever zooms it (an animator flag) do not overwrite each other.
//
// Screen points are in pixels of that picture, origin at the bottom-left corner; their z is
// the distance in front of the camera in world units.
class Camera : public Component {
public:
    float orthographicSize = 5.0f;  // half the view height, in world units
    float zoom = 1.0f;              // magnification of that framing; 0 or less counts as 1
    glm::vec2 zoomCentre{0.0f};     // the point of the framing that a zoom keeps in place
    Color backgroundColor = Color::Black();
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Cameras draw in increasing depth; the later one draws over the earlier.
    float depth = 0.0f;
    // Draws into this texture instead of onto the screen when set.
    Ref<RenderTexture> targetTexture;

    // Width over height of the picture the camera draws (1 for an empty picture).
    float GetAspect() const;
    int GetPixelWidth() const;
    int GetPixelHeight() const;

    glm::vec3 ScreenToWorldPoint(glm::vec3 screenPoint) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint) const;
    // World points to clip space: x and y in [-1, 1] across the view, z the distance in front.
    glm::mat4 GetWorldToClipMatrix() const;

    // Asks the frame's render pass to draw this camera once more, even while it is disabled;
    // the pass consumes the request.
    void RenderOnce() { renderOnceRequested_ = true; }
    bool IsRenderOnceRequested() const { return renderOnceRequested_; }
    // For the render pass: true once per request.
    bool ConsumeRenderOnceRequest() {
        bool requested = renderOnceRequested_;
        renderOnceRequested_ = false;
        return requested;
    }
    // Draws this camera now, through the world's SceneRenderer; after it returns the target
    // texture holds the picture. Returns false (nothing drawn) when no renderer is attached.
    bool Render();

    // The camera the game looks through: the first enabled camera (on an active object, in
    // scene order) tagged "MainCamera", else the first enabled one drawing to the screen;
    // null when there is none.
    static Camera* Main(const World& world);

    static void Reflect(ClassBuilder<Camera>& c) {
        c.Name("Camera").Base<Component>();
        c.Field<&Camera::orthographicSize>("orthographicSize");
        c.Field<&Camera::zoom>("zoom");
        c.Field<&Camera::zoomCentre>("zoomCentre");
        c.Field<&Camera::backgroundColor>("backgroundColor");
        c.Field<&Camera::clearFlags>("clearFlags");
        c.Field<&Camera::depth>("depth");
        c.Field<&Camera::targetTexture>("targetTexture");
        c.Method<&Camera::RenderOnce>("RenderOnce");
    }

private:
    // Half the view's width and height in world units, zoom included.
    glm::vec2 HalfExtents() const;
    // Where the zoomed view's centre lies from the object's place, in view units (world units
    // along the camera's axes).
    glm::vec2 ZoomOffset() const;

    bool renderOnceRequested_ = false;
};

}  // namespace platform
