#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/InputSource.h"
#include "platform/input/Key.h"
#include "platform/input/Touch.h"

namespace platform {

// The player's input as one frame sees it: touches, the mouse and keys, read once at the start
// of the frame. The frame backend attaches it to its World and polls it as each frame begins:
//
//   ServiceAttachment inputAttachment_{world, input};   // a member of the frame backend
//   void BeginFrame() override { input_.Poll(); }
//
// Anything that happens twice within one frame (a button that goes down and up, a finger that
// touches and lifts) is spread over two frames, so that code polling once per frame sees both.
class Input {
public:
    explicit Input(InputSource* source = nullptr) : source_(source) {}
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Not owned; null reads no events.
    void SetSource(InputSource* source) { source_ = source; }

    // Starts a new frame: retires what ended last frame and applies the source's new events.
    void Poll();
    // Starts a new frame with these events instead of the source's.
    void BeginFrame(const std::vector<InputEvent>& events);

    // ---- touches: fingers in the order they went down ---------------------------------------
    // None while the pointer is captured.
    const std::vector<Touch>& Touches() const {
        return IsPointerCaptured() ? kNoTouches : touches_;
    }
    int TouchCount() const { return static_cast<int>(Touches().size()); }
    const Touch& GetTouch(int index) const;

    // ---- mouse (the buttons read as up while the pointer is captured) ----------------------
    // Went down this frame.
    bool GetMouseButtonDown(MouseButton button = MouseButton::Primary) const;
    // Is down now (true in the frame it went down, false in the frame it went up).
    bool GetMouseButton(MouseButton button = MouseButton::Primary) const;
    // Went up this frame.
    bool GetMouseButtonUp(MouseButton button = MouseButton::Primary) const;
    // Screen pixels, origin bottom-left, z = 0.
    glm::vec3 MousePosition() const { return glm::vec3(mousePosition_, 0.0f); }

    // ---- keys -------------------------------------------------------------------------------
    // The back button (Key::Escape) reads as up while the pointer is captured.
    bool GetKeyDown(Key key) const;
    bool GetKey(Key key) const;
    bool GetKeyUp(Key key) const;
    // Keys that went down this frame, in order, as the source gave them (the back button too).
    const std::vector<Key>& KeysDown() const { return keysDown_; }

    // ---- pointer capture --------------------------------------------------------------------
    // While something shown over the game (an ad, a system dialog) holds the pointer, nobody
    // else reads touches or mouse buttons: the game underneath reads no fingers and every
    // button up. The holder reads them through Captured(). The phone's back button goes with
    // the pointer, so that it closes what covers the game instead of reaching the game under it;
    // the other keys are not captured.
    class CapturedPointer {
    public:
        const std::vector<Touch>& Touches() const { return input_.touches_; }
        bool GetMouseButtonDown(MouseButton button = MouseButton::Primary) const;
        bool GetMouseButtonUp(MouseButton button = MouseButton::Primary) const;
        glm::vec3 MousePosition() const { return input_.MousePosition(); }
        // The back button (Key::Escape) went down this frame.
        bool GetBackButtonDown() const;

    private:
        friend class Input;
        explicit CapturedPointer(const Input& input) : input_(input) {}
        const Input& input_;
    };
    // The last holder wins; a holder that takes it again keeps it.
    void CapturePointer(const void* holder) { pointerHolder_ = holder; }
    // Only the holder's release counts.
    void ReleasePointer(const void* holder) {
        if (pointerHolder_ == holder) {
            pointerHolder_ = nullptr;
        }
    }
    bool IsPointerCaptured() const { return pointerHolder_ != nullptr; }
    bool HoldsPointer(const void* holder) const {
        return holder != nullptr && pointerHolder_ == holder;
    }
    // The pointer as it is, for its holder (a check stops anybody else).
    CapturedPointer Captured(const void* holder) const;

private:
    struct FingerState {
        bool endPending = false;  // lifted in the frame it went down: ends next frame
        TouchPhase pendingPhase = TouchPhase::Ended;
        glm::vec2 pendingPosition{0.0f};
        glm::vec2 frameStart{0.0f};
    };
    struct ButtonState {
        bool down = false;
        bool held = false;
        bool up = false;
        bool upPending = false;
    };

    void StartFrame();
    void Apply(const InputEvent& event);
    int FindLiveTouch(int64_t fingerId) const;
    void EndTouch(int index, TouchPhase phase, glm::vec2 position);
    void Release(Key key);

    static inline const std::vector<Touch> kNoTouches;
    static constexpr Key kBackButton = Key::Escape;

    InputSource* source_ = nullptr;
    const void* pointerHolder_ = nullptr;
    std::vector<InputEvent> events_;
    std::vector<Touch> touches_;
    std::vector<FingerState> fingers_;  // parallel to touches_
    std::array<ButtonState, kMouseButtonCount> buttons_{};
    glm::vec2 mousePosition_{0.0f};
    std::vector<Key> keysDown_;
    std::vector<Key> keysUp_;
    std::vector<Key> keysHeld_;
    std::vector<Key> keysUpPending_;
};

}  // namespace platform
