#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "platform/input/InputSource.h"

namespace platform {

// Input written ahead of time, one batch of events per frame: what headless runs, automation
// scripts and tests feed the engine. Events queued since the last EndFrame() form one batch;
// each poll (one per frame) hands out the oldest batch.
//
//   input.TouchDown(0, {100, 200});   // delivered by the next frame's poll
//   world.Step();
//   input.TouchMove(0, {100, 260});
//   input.EndFrame();
//   input.TouchUp(0, {100, 260});     // one frame later than the move
//   world.Step(); world.Step();
class ScriptedInputSource : public InputSource {
public:
    void TouchDown(int64_t fingerId, glm::vec2 position);
    void TouchMove(int64_t fingerId, glm::vec2 position);
    void TouchUp(int64_t fingerId, glm::vec2 position);
    void TouchCancel(int64_t fingerId, glm::vec2 position);
    void MouseDown(glm::vec2 position, MouseButton button = MouseButton::Primary);
    void MouseMove(glm::vec2 position);
    void MouseUp(glm::vec2 position, MouseButton button = MouseButton::Primary);
    void KeyDown(Key key);
    void KeyUp(Key key);
    void Push(const InputEvent& event);

    // Closes the batch being written, so later events come one frame later. Called with no
    // open batch it queues a frame without events.
    void EndFrame();
    // Batches not yet polled, the one being written included.
    size_t PendingFrames() const { return frames_.size(); }

    void Poll(std::vector<InputEvent>& events) override;

private:
    std::deque<std::vector<InputEvent>> frames_;
    bool lastFrameOpen_ = false;
};

}  // namespace platform
