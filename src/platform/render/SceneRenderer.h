#pragma once

#include <cstdint>

namespace platform {

class Camera;
struct ServiceScripting;

// How much drawing the frames took: the screen's pixels drawn in the last frame (0 when nothing
// in it changed) and in all frames so far.
struct DrawStats {
    int64_t lastFramePixels = 0;
    int64_t allFramesPixels = 0;
    uint64_t frames = 0;
    uint64_t unchangedFrames = 0;  // frames that showed the picture before without drawing
};

// The drawing backend as the world sees it, attached as a world service. The frame's render
// pass is the backend's own; this is the one drawing the game asks for in the middle of a
// frame (a camera drawn once into its target, to copy the picture).
class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;
    // Draws what `camera` sees now into its target texture (allocated to its size first), or
    // onto the screen when it has none.
    virtual void RenderCamera(Camera& camera) = 0;
    // For the scene dump and the app's statistics.
    virtual DrawStats GetDrawStats() const { return {}; }
};

// The renderer's section of the scene dump: drawing, how much the frames drew
// (docs/automation.md).
extern const ServiceScripting kSceneRendererScripting;

}  // namespace platform
