#pragma once

namespace platform {

class Camera;

// The drawing backend as the world sees it, attached as a world service. The frame's render
// pass is the backend's own; this is the one drawing the game asks for in the middle of a
// frame (a camera drawn once into its target, to copy the picture).
class SceneRenderer {
public:
    virtual ~SceneRenderer() = default;
    // Draws what `camera` sees now into its target texture (allocated to its size first), or
    // onto the screen when it has none.
    virtual void RenderCamera(Camera& camera) = 0;
};

}  // namespace platform
