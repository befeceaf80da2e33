/*
 * Moves a content rectangle behind a viewport in response to drags, leftover velocity and calls
 * from code. Measure is the common first step: it lays out both rectangles and expresses them in
 * viewport units, and contentPerView converts results back before an anchored position is written.
 * A drag records its starting point, then OnDrag places the content from that start, while
 * LateUpdate derives a velocity from the movement it sees. Once dragging_ is cleared, LateUpdate
 * uses that velocity to glide or spring the content, then tells the listeners if the position
 * changed.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace platform {

namespace {

// How far content pulled `overStretch` past an edge actually moves: less and less the farther
// it is pulled, never more than the viewport's size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // The result approaches viewSize but does not pass it: in a 200-unit viewport, a pull of 100
    // gives 1 - 1/1.275, about 0.216, so the content moves about 43 units.
    float pulled = 1.0f - 1.0f / (std::fabs(overStretch) * 0.55f / viewSize + 1.0f);
    return pulled * viewSize * (overStretch < 0.0f ? -1.0f : 1.0f);
}

// One step of a critically damped spring from `current` toward `target` that settles in about
// `smoothTime` seconds; `velocity` carries the motion from step to step. The exponential decay
// is the usual polynomial approximation, exact enough for frame-sized steps.
float SpringToward(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the caller's elasticity is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float step = (velocity + omega * change) * dt;
    velocity = (velocity - omega * step) * decay;
    float next = target + (change + step) * decay;
    // True when the step crossed the target from either side, and also when current already equals
    // target, so a settled spring ends with zero velocity.
    if ((target - current > 0.0f) == (next > target)) {
        next = target;  // no overshoot
        velocity = 0.0f;
    }
    return next;
}

// Divides per axis, dropping the sign. An axis with a zero on either side keeps 1, so callers can
// divide by the result without meeting a zero scale.
glm::vec2 SafeRatio(glm::vec2 a, glm::vec2 b) {
    glm::vec2 out(1.0f);
    for (int i = 0; i < 2; ++i) {
        if (a[i] != 0.0f && b[i] != 0.0f) {
            out[i] = std::fabs(a[i] / b[i]);
        }
    }
    return out;
}

}  // namespace

// Without a viewport, Measure uses this object's own rectangle, and PlaceChild gives an object
// lacking a RectTransform zero size.
void ScrollRect::Awake() {
    EnsureRectTransform(GetGameObject());
}

// Clears the motion so that a view enabled again neither resumes an old glide nor believes a drag
// is still running.
void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = glm::vec2(0.0f);
}

// Returns false only when no content is set; callers must then leave the geometry unused.
bool ScrollRect::Measure(Geometry& out) {
    RectTransform* contentRect = content.Get();
    if (contentRect == nullptr) {
        return false;
    }
    RectTransform* viewRect = viewport.Get();
    GameObject& viewObject = viewRect != nullptr ? viewRect->GetGameObject() : GetGameObject();
    out.viewPlacement = PlacementOf(viewObject);
    out.view = out.viewPlacement.LocalRect();

    // The content is usually the viewport's child: its parent is then laid out already.
    GameObject& contentObject = contentRect->GetGameObject();
    GameObject* contentParent = contentObject.GetParent();
    ScreenPlacement parentPlacement = contentParent == &viewObject ? out.viewPlacement
                                      : contentParent != nullptr   ? PlacementOf(*contentParent)
                                                                   : ScreenPlacement{};
    // PlaceChild lays the content out, so its laid-out anchored position is read only afterwards.
    Rect onScreen = PlaceChild(parentPlacement, contentObject, contentRect).ScreenRect();
    out.contentAnchored = contentRect->GetLaidOutAnchoredPosition();
    glm::vec2 a = out.viewPlacement.ScreenToLocal(onScreen.Min());
    glm::vec2 b = out.viewPlacement.ScreenToLocal(onScreen.Max());
    // A negative viewport scale swaps the corners, hence the sorting.
    glm::vec2 lo = glm::min(a, b);
    glm::vec2 size = glm::max(a, b) - lo;
    glm::vec2 pivot = contentRect->GetPivot();
    for (int axis = 0; axis < 2; ++axis) {
        // Pads short content to the viewport's size. With a view of 300, content of 100 and pivot
        // 0.5, the low edge moves down by 100; with pivot 1 the high edge stays put.
        float excess = out.view.Size()[axis] - size[axis];
        if (excess > 0.0f) {
            lo[axis] -= excess * pivot[axis];
            size[axis] = out.view.Size()[axis];
        }
    }
    out.content = {lo.x, lo.y, size.x, size.y};
    // A viewport at 2 pixels per unit over a content parent at 1 pixel per unit gives 2 parent
    // units per viewport unit.
    out.contentPerView = SafeRatio(out.viewPlacement.screenScale, parentPlacement.screenScale);
    return true;
}

// Returns the correction that brings the content back over the viewport after moving by delta. For
// a view of 0..100 and content of -50..150, a delta of 70 puts the low edge at 20 and yields -20.
// Measure makes content at least viewport-sized, so only one edge per axis can need correcting.
glm::vec2 ScrollRect::EdgeOffset(const Geometry& g, glm::vec2 delta) const {
    glm::vec2 offset(0.0f);
    if (movementType == ScrollMovementType::Unrestricted) {
        return offset;
    }
    for (int axis = 0; axis < 2; ++axis) {
        if (!AxisEnabled(axis)) {
            continue;
        }
        float lo = g.content.Min()[axis] + delta[axis];
        float hi = g.content.Max()[axis] + delta[axis];
        if (lo > g.view.Min()[axis]) {
            offset[axis] = g.view.Min()[axis] - lo;
        } else if (hi < g.view.Max()[axis]) {
            offset[axis] = g.view.Max()[axis] - hi;
        }
    }
    return offset;
}

void ScrollRect::MoveContentTo(glm::vec2 current, glm::vec2 anchoredPosition) {
    RectTransform* contentRect = content.Get();
    if (contentRect == nullptr) {
        return;
    }
    glm::vec2 next = current;
    for (int axis = 0; axis < 2; ++axis) {
        if (AxisEnabled(axis)) {
            next[axis] = anchoredPosition[axis];
        }
    }
    if (next != current) {
        contentRect->SetAnchoredPosition(next);
    }
}

float ScrollRect::GetNormalizedPosition(int axis) {
    Geometry g;
    if (!Measure(g)) {
        return 0.0f;
    }
    float hidden = g.content.Size()[axis] - g.view.Size()[axis];
    // With nothing hidden there is no range to divide by, so the answer is just which side the
    // content lies on.
    if (hidden <= 0.001f) {
        return g.view.Min()[axis] > g.content.Min()[axis] ? 1.0f : 0.0f;
    }
    // Not clamped: content pulled past an edge reports below 0 or above 1. A view of 0..100 over
    // content of -50..250 gives 50 / 200 = 0.25.
    return (g.view.Min()[axis] - g.content.Min()[axis]) / hidden;
}

void ScrollRect::SetNormalizedPosition(float position, int axis) {
    Geometry g;
    if (!Measure(g)) {
        return;
    }
    float hidden = g.content.Size()[axis] - g.view.Size()[axis];
    // For that same view and content, position 0.5 wants the low edge at -100, a move of -50
    // viewport units.
    float wantedMin = g.view.Min()[axis] - position * hidden;
    float moveBy = (wantedMin - g.content.Min()[axis]) * g.contentPerView[axis];
    if (std::fabs(moveBy) <= 0.01f) {
        return;
    }
    glm::vec2 anchored = g.contentAnchored;
    anchored[axis] += moveBy;
    content->SetAnchoredPosition(anchored);
    velocity_[axis] = 0.0f;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    velocity_ = glm::vec2(0.0f);  // a finger on the list stops it
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    Geometry g;
    if (!IsActiveAndEnabled() || !Measure(g)) {
        return;
    }
    pointerStart_ = g.viewPlacement.ScreenToLocal(eventData.position);
    contentStart_ = g.contentAnchored;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    Geometry g;
    if (!dragging_ || !IsActiveAndEnabled() || !Measure(g)) {
        return;
    }
    glm::vec2 pointerDelta = g.viewPlacement.ScreenToLocal(eventData.position) - pointerStart_;
    glm::vec2 current = g.contentAnchored;
    // Measured from the start of the drag rather than the last event, so edge resistance does not
    // compound from event to event.
    glm::vec2 target = contentStart_ + pointerDelta * g.contentPerView;
    glm::vec2 offset = EdgeOffset(g, (target - current) / g.contentPerView);
    // This puts the target exactly on the edge; an elastic view then gives back the damped part of
    // the pull. Pulled 100 past the edge of a 200-unit viewport, the content ends about 43 past
    // it.
    target += offset * g.contentPerView;
    if (movementType == ScrollMovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            if (offset[axis] != 0.0f) {
                target[axis] -=
                    RubberDelta(offset[axis], g.view.Size()[axis]) * g.contentPerView[axis];
            }
        }
    }
    MoveContentTo(current, target);
}

// The velocity is kept, since LateUpdate glides on with it.
void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    Geometry g;
    const float dt = static_cast<float>(GetWorld().Time().realDeltaTime);
    // A zero duration would divide by zero in the drag velocity below.
    if (dt <= 0.0f || !Measure(g)) {
        return;
    }
    // Positions below are in viewport units.
    const glm::vec2 position = g.contentAnchored / g.contentPerView;
    // Starting from the current position keeps the initial placement from counting as a movement.
    if (!hasPrevious_) {
        previousPosition_ = position;
        hasPrevious_ = true;
    }
    const glm::vec2 offset = EdgeOffset(g, glm::vec2(0.0f));
    if (!dragging_ && (offset != glm::vec2(0.0f) || velocity_ != glm::vec2(0.0f))) {
        glm::vec2 next = position;
        for (int axis = 0; axis < 2; ++axis) {
            // Only an axis that is past its edge springs; the other one may still glide in the
            // same frame.
            if (movementType == ScrollMovementType::Elastic && offset[axis] != 0.0f) {
                float speed = velocity_[axis];
                next[axis] = SpringToward(position[axis], position[axis] + offset[axis], speed,
                                          elasticity, dt);
                velocity_[axis] = std::fabs(speed) < 1.0f ? 0.0f : speed;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135,
                // half a second takes 500 to about 184.
                velocity_[axis] *= std::pow(decelerationRate, dt);
                if (std::fabs(velocity_[axis]) < 1.0f) {
                    velocity_[axis] = 0.0f;
                }
                next[axis] += velocity_[axis] * dt;
            } else {
                velocity_[axis] = 0.0f;
            }
        }
        // Checks the edges at the new position, so a fast glide cannot carry the content beyond
        // them.
        if (movementType == ScrollMovementType::Clamped) {
            next += EdgeOffset(g, next - position);
        }
        MoveContentTo(g.contentAnchored, next * g.contentPerView);
    }
    if (dragging_ && inertia) {
        glm::vec2 dragVelocity = (position - previousPosition_) / dt;
        // Blends toward the latest speed to smooth uneven pointer movement: a 0.02 second frame
        // takes 20% of the difference, and frames of 0.1 seconds or more take all of it.
        velocity_ += (dragVelocity - velocity_) * std::min(1.0f, dt * 10.0f);
    }

    glm::vec2 now = content->GetLaidOutAnchoredPosition() / g.contentPerView;
    bool moved = now != previousPosition_;
    // Stored before the listeners run, so a move made by a listener is noticed next frame.
    previousPosition_ = now;
    if (moved && listeners_.Count() > 0) {
        listeners_.Invoke(GetNormalizedPosition());
    }
}

}  // namespace platform
