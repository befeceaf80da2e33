#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "framework/CheckedComponent.h"
#include "framework/Event.h"
#include "platform/input/Touch.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventData.h"

namespace platform {
class Input;
}

namespace game {

// Turns each frame's pointer input into events for presses that are not on the interface: the
// first finger on a touch screen, or the primary mouse button while no finger is down. A press
// becomes a drag once it is farther than tapTolerancePixels from where it began; a press
// released before that is a tap. Positions are screen pixels, origin bottom-left, z = 0.
//
// Touch, first finger only, by its phase this frame:
//   Began       start = last = position, not dragging; touch-down unless over the interface
//   Moved       dragging once |position - start| > tolerance; while dragging, drag(position -
//               last, position); last = position on every move, also within the tolerance
//   Stationary  nothing
//   Ended       touch-up unless over the interface; then a drag ends with its final
//               drag(position - last, position), whatever is under it, else tap unless over
//               the interface
//   Canceled    not dragging; cancelled tap unless over the interface
// Mouse, only while no finger is down:
//   went down   as Began
//   held        within the tolerance and not yet dragging: nothing, not even last = position;
//               otherwise dragging, drag(position - last, position), last = position
//   went up     touch-up unless over the interface; then, unless over the interface, tap if
//               not dragging or the final drag step if dragging; not dragging
// So a touch's first drag step covers only the last frame's movement, a mouse's covers all
// the movement since the press.
//
// The interface test is made afresh at each event: a touch through the root canvas's own
// graphic raycaster, the mouse through every raycaster of the current event system.
//
// Creation does not run the checked-component initialisation: the component on the same
// object that requires this one initialises it.
class TouchScreen : public CheckedComponent {
public:
    // Interface pixels as set by the designer; screen pixels once the component is created.
    float tapTolerancePixels = 10.0f;
    // The current press has become a drag.
    bool bIsDragging = false;

    Event<glm::vec3> OnTouchDownEvent;
    // (step since the previous drag event, position)
    Event<glm::vec3, glm::vec3> OnDragEvent;
    Event<glm::vec3> OnTouchUpEvent;
    Event<glm::vec3> OnTapEvent;
    Event<> OnCanceledTapEvent;

    // Its scale factor scales the tolerance; its graphic raycaster filters touches.
    platform::Ref<platform::Canvas> rootUICanvas;

    // Scales the tolerance by the root canvas's scale factor and hands it, rounded half to
    // even, to every event system as its drag threshold, so that buttons and scroll views
    // agree with it. A later change of the scale factor does not change the tolerance.
    // Without a root canvas it writes an error line and changes nothing; without a graphic
    // raycaster on the canvas, one too. In both cases no touch counts as over the interface.
    void Awake() override;
    void Update() override;

    static void Reflect(platform::ClassBuilder<TouchScreen>& c) {
        c.Name("TouchScreen").Base<CheckedComponent>();
        c.Field<&TouchScreen::vTouchStart>("vTouchStart").Private();
        c.Field<&TouchScreen::vTouchLastPos>("vTouchLastPos").Private();
        c.Field<&TouchScreen::tapTolerancePixels>("tapTolerancePixels");
        c.Field<&TouchScreen::bIsDragging>("bIsDragging").NotSaved();
        c.Field<&TouchScreen::rootUICanvas>("rootUICanvas");
    }

private:
    void UpdateTouch(const platform::Touch& touch);
    void UpdateMouse(const platform::Input& input);
    bool IsBeyondTolerance(glm::vec3 position) const;
    // Whether a touch at the point is over an element of the root canvas.
    bool IsPointOverUIObject(glm::vec2 screenPosition);
    // Whether the mouse is over anything any raycaster of the current event system finds.
    bool IsPointerOverUIObject();

    // Where the current press began.
    glm::vec3 vTouchStart{0.0f};
    // Where the next drag step is measured from.
    glm::vec3 vTouchLastPos{0.0f};

    // Reused by the hit tests, so that a frame allocates nothing.
    std::vector<platform::RaycastResult> hits;
};

}  // namespace game
