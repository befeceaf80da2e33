#pragma once

#include "platform/ui/EventData.h"

namespace platform {

// Components receive pointer events by implementing these. The event system sends each event
// to the nearest active and enabled handler at or above the object that was hit.

// Press, release and click (down and up on the same handler, without a drag in between).
class PointerPressHandler {
public:
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// The pointer came over or left the handler's object (the mouse at any time; a finger while it
// is down).
class PointerHoverHandler {
public:
    virtual ~PointerHoverHandler() = default;
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

// A drag: offered at the press (OnInitializePotentialDrag), begun once the pointer has moved
// the drag threshold from where it was pressed, followed on every move, ended at the release.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
    virtual void OnDrag(PointerEventData& eventData) = 0;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace platform
