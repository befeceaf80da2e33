/*
 * Queues events in per-frame batches and hands out one batch per poll. The touch, mouse and key
 * helpers build an event and pass it to Push, which adds it to the open batch at the back or
 * starts a new one. EndFrame closes that batch and Poll removes the oldest from the front.
 * lastFrameOpen_ tells whether the back batch still takes events, so it must be false whenever the
 * queue is empty.
 */
#include "platform/input/ScriptedInputSource.h"

namespace platform {

void ScriptedInputSource::TouchDown(int64_t fingerId, glm::vec2 position) {
    Push(InputEvent::Touch(InputEventType::TouchDown, fingerId, position));
}

void ScriptedInputSource::TouchMove(int64_t fingerId, glm::vec2 position) {
    Push(InputEvent::Touch(InputEventType::TouchMove, fingerId, position));
}

void ScriptedInputSource::TouchUp(int64_t fingerId, glm::vec2 position) {
    Push(InputEvent::Touch(InputEventType::TouchUp, fingerId, position));
}

void ScriptedInputSource::TouchCancel(int64_t fingerId, glm::vec2 position) {
    Push(InputEvent::Touch(InputEventType::TouchCancel, fingerId, position));
}

void ScriptedInputSource::MouseDown(glm::vec2 position, MouseButton button) {
    Push(InputEvent::Mouse(InputEventType::MouseDown, position, button));
}

void ScriptedInputSource::MouseMove(glm::vec2 position) {
    Push(InputEvent::Mouse(InputEventType::MouseMove, position));
}

void ScriptedInputSource::MouseUp(glm::vec2 position, MouseButton button) {
    Push(InputEvent::Mouse(InputEventType::MouseUp, position, button));
}

void ScriptedInputSource::KeyDown(Key key) {
    Push(InputEvent::Keyboard(InputEventType::KeyDown, key));
}

void ScriptedInputSource::KeyUp(Key key) {
    Push(InputEvent::Keyboard(InputEventType::KeyUp, key));
}

void ScriptedInputSource::Push(const InputEvent& event) {
    if (!lastFrameOpen_) {
        frames_.emplace_back();
        lastFrameOpen_ = true;
    }
    frames_.back().push_back(event);
}

void ScriptedInputSource::EndFrame() {
    // Two calls in a row after one event therefore queue that event's batch and then a frame
    // without input.
    if (!lastFrameOpen_) {
        frames_.emplace_back();
    }
    lastFrameOpen_ = false;
}

void ScriptedInputSource::Poll(std::vector<InputEvent>& events) {
    if (frames_.empty()) {
        return;
    }
    std::vector<InputEvent>& batch = frames_.front();
    events.insert(events.end(), batch.begin(), batch.end());
    frames_.pop_front();
    // The batch just removed may have been the open one; if the flag stayed set, the next Push
    // would call back() on an empty deque.
    if (frames_.empty()) {
        lastFrameOpen_ = false;
    }
}

}  // namespace platform
