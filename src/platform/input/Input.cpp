#include "platform/input/Input.h"

#include <algorithm>

#include "platform/base/Check.h"

namespace platform {

namespace {

bool Contains(const std::vector<Key>& keys, Key key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// The cast value indexes buttons_, so it is checked against the array's bounds first.
int ButtonIndex(MouseButton button) {
    int index = static_cast<int>(button);
    PLATFORM_CHECK(index >= 0 && index < kMouseButtonCount, "unknown mouse button");
    return index;
}

bool IsFinished(TouchPhase phase) {
    return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

void Input::Poll() {
    events_.clear();
    // Without a source the frame still starts, so last frame's down and up flags expire.
    if (source_ != nullptr) {
        source_->Poll(events_);
    }
    StartFrame();
    for (const InputEvent& e : events_) {
        Apply(e);
    }
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
    StartFrame();
    for (const InputEvent& e : events) {
        Apply(e);
    }
}

void Input::StartFrame() {
    // Fingers that ended last frame are gone; the others stand still until an event says
    // otherwise, and a lift held back from last frame happens now.
    size_t keep = 0;
    // Compacts both vectors in one pass, keeping finger order and the pairing by index. With
    // phases Ended, Moved, the second touch and its FingerState both shift to index 0.
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (!IsFinished(touches_[i].phase)) {
            touches_[keep] = touches_[i];
            fingers_[keep] = fingers_[i];
            ++keep;
        }
    }
    touches_.resize(keep);
    fingers_.resize(keep);
    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        FingerState& f = fingers_[i];
        // Must be taken before a pending end overwrites the position. A finger that went down at
        // (10, 10) and lifted at (12, 10) in one frame now gets phase Ended and delta (2, 0).
        f.frameStart = t.position;
        t.deltaPosition = glm::vec2(0.0f);
        if (f.endPending) {
            f.endPending = false;
            t.phase = f.pendingPhase;
            t.position = f.pendingPosition;
            t.deltaPosition = t.position - f.frameStart;
        } else {
            t.phase = TouchPhase::Stationary;
        }
    }

    for (ButtonState& b : buttons_) {
        b.down = false;
        b.up = false;
        if (b.upPending) {
            b.upPending = false;
            // The button counted as held through the frame of its press; only now does it read as
            // released.
            b.up = true;
            b.held = false;
        }
    }

    keysDown_.clear();
    keysUp_.clear();
    for (Key key : keysUpPending_) {
        keysUp_.push_back(key);
        std::erase(keysHeld_, key);
    }
    keysUpPending_.clear();
}

// A touch waiting for its delayed end is not live: later moves leave it alone, and a new down with
// the same finger id adds a second entry. Returns -1 when nothing matches.
int Input::FindLiveTouch(int64_t fingerId) const {
    for (size_t i = 0; i < touches_.size(); ++i) {
        if (touches_[i].fingerId == fingerId && !IsFinished(touches_[i].phase) &&
            !fingers_[i].endPending) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Input::EndTouch(int index, TouchPhase phase, glm::vec2 position) {
    Touch& t = touches_[index];
    FingerState& f = fingers_[index];
    // Overwriting Began here would hide the touch's start from code that looks once per frame.
    if (t.phase == TouchPhase::Began) {
        f.endPending = true;
        f.pendingPhase = phase;
        f.pendingPosition = position;
        return;
    }
    t.phase = phase;
    t.position = position;
    t.deltaPosition = position - f.frameStart;
}

void Input::Apply(const InputEvent& e) {
    switch (e.type) {
        case InputEventType::TouchDown: {
            if (FindLiveTouch(e.fingerId) >= 0) {
                return;  // a second down for a finger that is already down
            }
            Touch t;
            t.fingerId = e.fingerId;
            t.position = e.position;
            t.phase = TouchPhase::Began;
            touches_.push_back(t);
            FingerState f;
            f.frameStart = e.position;
            fingers_.push_back(f);
            return;
        }
        case InputEventType::TouchMove: {
            int i = FindLiveTouch(e.fingerId);
            if (i < 0) {
                return;
            }
            Touch& t = touches_[i];
            t.position = e.position;
            if (t.phase == TouchPhase::Began) {
                return;  // still the frame it went down: it began here
            }
            // Measured from the start of the frame, not from the previous event, so several moves
            // add up: from x = 5, moves to 8 and then 11 give 6. A finger that returns to its
            // starting point reads as Stationary.
            t.deltaPosition = e.position - fingers_[i].frameStart;
            t.phase =
                t.deltaPosition == glm::vec2(0.0f) ? TouchPhase::Stationary : TouchPhase::Moved;
            return;
        }
        case InputEventType::TouchUp:
        case InputEventType::TouchCancel: {
            int i = FindLiveTouch(e.fingerId);
            if (i >= 0) {
                EndTouch(
                    i, e.type == InputEventType::TouchUp ? TouchPhase::Ended : TouchPhase::Canceled,
                    e.position);
            }
            return;
        }
        case InputEventType::MouseDown: {
            mousePosition_ = e.position;
            ButtonState& b = buttons_[ButtonIndex(e.button)];
            // A repeated down for a held button must not count as a new press.
            if (!b.held) {
                b.down = true;
                b.held = true;
            }
            return;
        }
        case InputEventType::MouseMove:
            mousePosition_ = e.position;
            return;
        case InputEventType::MouseUp: {
            mousePosition_ = e.position;
            ButtonState& b = buttons_[ButtonIndex(e.button)];
            // Ignores an up without a press, and a second up while one is already waiting.
            if (!b.held || b.upPending) {
                return;
            }
            if (b.down) {
                b.upPending = true;  // went down this frame: goes up next frame
            } else {
                b.up = true;
                b.held = false;
            }
            return;
        }
        case InputEventType::KeyDown:
            // Repeated downs of a held key are dropped, so KeysDown lists a key once per press.
            if (!Contains(keysHeld_, e.key)) {
                keysDown_.push_back(e.key);
                keysHeld_.push_back(e.key);
            }
            return;
        case InputEventType::KeyUp:
            Release(e.key);
            return;
    }
}

// Follows the same rule as the mouse buttons: a key pressed this frame stays in keysHeld_ until
// the next StartFrame moves it to keysUp_.
void Input::Release(Key key) {
    if (!Contains(keysHeld_, key) || Contains(keysUpPending_, key)) {
        return;
    }
    if (Contains(keysDown_, key)) {
        keysUpPending_.push_back(key);
        return;
    }
    keysUp_.push_back(key);
    std::erase(keysHeld_, key);
}

const Touch& Input::GetTouch(int index) const {
    // Touches() is empty during a capture, so every index fails this check then.
    PLATFORM_CHECK(index >= 0 && index < TouchCount(), "touch index out of range");
    return Touches()[index];
}

bool Input::GetMouseButtonDown(MouseButton button) const {
    return !IsPointerCaptured() && buttons_[ButtonIndex(button)].down;
}

bool Input::GetMouseButton(MouseButton button) const {
    return !IsPointerCaptured() && buttons_[ButtonIndex(button)].held;
}

bool Input::GetMouseButtonUp(MouseButton button) const {
    return !IsPointerCaptured() && buttons_[ButtonIndex(button)].up;
}

// A null holder fails the check even when nobody holds the pointer. The returned view refers to
// this Input and must not outlive it.
Input::CapturedPointer Input::Captured(const void* holder) const {
    PLATFORM_CHECK(HoldsPointer(holder), "only the holder of the pointer capture reads it");
    return CapturedPointer(*this);
}

// Reads the button state directly, since the public getter would report false during the capture.
bool Input::CapturedPointer::GetMouseButtonDown(MouseButton button) const {
    return input_.buttons_[ButtonIndex(button)].down;
}

bool Input::CapturedPointer::GetMouseButtonUp(MouseButton button) const {
    return input_.buttons_[ButtonIndex(button)].up;
}

bool Input::CapturedPointer::GetBackButtonDown() const {
    return Contains(input_.keysDown_, kBackButton);
}

bool Input::GetKeyDown(Key key) const {
    return !(key == kBackButton && IsPointerCaptured()) && Contains(keysDown_, key);
}

bool Input::GetKey(Key key) const {
    return !(key == kBackButton && IsPointerCaptured()) && Contains(keysHeld_, key);
}

bool Input::GetKeyUp(Key key) const {
    return !(key == kBackButton && IsPointerCaptured()) && Contains(keysUp_, key);
}

}  // namespace platform
