#pragma once

namespace platform {

// The platform's half of a frame: what the window or a headless run does around the game's
// own steps. World::Step calls these by name at fixed points (see docs/lifecycle.md and the
// one-frame table in docs/rendering.md); a world without a platform (a test stepping logic
// only) skips them.
class FrameBackend {
public:
    virtual ~FrameBackend() = default;

    // Before the game's steps: read the player's input for this frame.
    virtual void BeginFrame() = 0;
    // After LateUpdate: the world's cameras and the interface, as the game left them.
    virtual void DrawFrame() = 0;
    // After OnGUI and the end-of-frame flush: the immediate-mode labels, the platform's
    // overlays, the screen captures asked for, and showing the picture.
    virtual void FinishFrame() = 0;
};

}  // namespace platform
