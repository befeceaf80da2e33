#pragma once

#include <cstdint>
#include <vector>

#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class World;

// One graphic as a layer walk meets it.
struct DrawnGraphic {
    Graphic& graphic;
    Canvas& canvas;  // the canvas it belongs to: the nearest one above it
    Rect screenRect;
    bool clipped;   // a RectMask2D on it or above it clips it to clipRect
    Rect clipRect;  // screen pixels
    int32_t depth;  // its place in the layer's draw order, from 0 at the back
};

// A layer is what one sorting canvas draws: a root canvas or a nested canvas that overrides
// sorting, with every object below it except the trees of nested canvases that are layers of
// their own. Visits, back to front, the enabled graphics on the layer's active objects, laying
// out every object it passes. Nothing is kept between walks, so a walk always sees the scene
// as it is.
template <typename F>
void VisitLayer(Canvas& sortingCanvas, F&& visit);

// The sorting canvases of the scene, back to front: by sortingOrder, then in hierarchy order.
std::vector<Canvas*> LayersInDrawOrder(const World& world);

// Depth-first scene order: parents before children, earlier siblings and roots first.
bool IsBeforeInHierarchy(const GameObject& a, const GameObject& b);

namespace detail {

inline RectTransform::Parts PartsWithoutRectTransform(const GameObject& object) {
    return {FindComponent<Graphic>(object), FindComponent<Canvas>(object),
            FindComponent<RectMask2D>(object)};
}

template <typename F>
void WalkLayer(GameObject& object, const RectTransform::Parts& parts,
               const ScreenPlacement& placement, Canvas& canvas, bool clipped, Rect clip,
               int32_t& depth, F& visit) {
    Rect screenRect = placement.ScreenRect();
    if (parts.mask != nullptr && parts.mask->IsEnabled()) {
        clip = clipped ? clip.Intersect(screenRect) : screenRect;
        clipped = true;
    }
    if (parts.graphic != nullptr && parts.graphic->IsEnabled()) {
        visit(DrawnGraphic{*parts.graphic, canvas, screenRect, clipped, clip, depth});
        ++depth;
    }
    ForEachChild(object, [&](GameObject& child) {
        if (!child.IsActiveInHierarchy()) {
            return;
        }
        RectTransform* childRect = FindComponent<RectTransform>(child);
        RectTransform::Parts childParts =
            childRect != nullptr ? childRect->GetParts() : PartsWithoutRectTransform(child);
        Canvas* owner = &canvas;
        if (childParts.canvas != nullptr) {
            if (!childParts.canvas->IsEnabled() || childParts.canvas->overrideSorting) {
                return;  // hidden, or drawn as a layer of its own
            }
            owner = childParts.canvas;
        }
        ScreenPlacement childPlacement = PlaceChild(placement, child, childRect);
        WalkLayer(child, childParts, childPlacement, *owner, clipped, clip, depth, visit);
    });
}

}  // namespace detail

template <typename F>
void VisitLayer(Canvas& sortingCanvas, F&& visit) {
    GameObject& root = sortingCanvas.GetGameObject();
    if (!root.IsActiveInHierarchy() || !sortingCanvas.IsEnabled()) {
        return;
    }
    int32_t depth = 0;
    RectTransform* rootRect = FindComponent<RectTransform>(root);
    RectTransform::Parts parts =
        rootRect != nullptr ? rootRect->GetParts() : detail::PartsWithoutRectTransform(root);
    detail::WalkLayer(root, parts, PlacementOf(root), sortingCanvas, false, Rect{}, depth, visit);
}

}  // namespace platform
