/*
 * Answers hit tests from a kept list of the canvas's graphics. Raycast finds the canvas that sorts
 * this one, has LayOutTargets rebuild the list when TargetsAreCurrent reports it stale, then tests
 * the entries in reverse drawing order. Enabling and disabling add the raycaster to the world's
 * UiRegistry and take it out again.
 */
#include "platform/ui/GraphicRaycaster.h"

#include "platform/core/World.h"

#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiTraversal.h"

namespace platform {

void GraphicRaycaster::OnEnable() {
    UiRegistry::Add(GetWorld(), *this);
}

void GraphicRaycaster::OnDisable() {
    UiRegistry::Remove(GetWorld(), *this);
}

namespace {

// Compares floats exactly, so even the smallest change of placement leads to a new layout.
bool SamePlacement(const ScreenPlacement& a, const ScreenPlacement& b) {
    return a.screenPivot == b.screenPivot && a.screenScale == b.screenScale && a.size == b.size &&
           a.pivot == b.pivot;
}

}  // namespace

bool GraphicRaycaster::TargetsAreCurrent(Canvas& layer,
                                         const ScreenPlacement& layerPlacement) const {
    // Before the first layout targetsKnown_ is false, and the other stored values mean nothing
    // yet.
    return targetsKnown_ && targetsSceneChanges_ == GetWorld().SceneChangeCount() &&
           targetsLayer_.Get() == &layer && SamePlacement(targetsLayerPlacement_, layerPlacement);
}

void GraphicRaycaster::LayOutTargets(Canvas& canvas, Canvas& layer,
                                     const ScreenPlacement& layerPlacement) {
    targets_.clear();
    // The walk covers the whole layer even for a nested canvas, so that depths are comparable
    // with those of the layer's other canvases.
    VisitLayer(layer, [&](const DrawnGraphic& drawn) {
        if (&drawn.canvas == &canvas) {
            targets_.push_back(Target{Ref<Graphic>(&drawn.graphic), drawn.screenRect, drawn.clipped,
                                      drawn.clipRect, drawn.depth});
        }
    });
    targetsKnown_ = true;
    targetsLayer_ = Ref<Canvas>(&layer);
    targetsLayerPlacement_ = layerPlacement;
    // Read after the walk: laying out may itself move objects into place.
    targetsSceneChanges_ = GetWorld().SceneChangeCount();
}

void GraphicRaycaster::Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    // Each early return leaves `results` as it was, so hits already gathered from other raycasters
    // survive.
    Canvas* canvas = FindComponent<Canvas>(GetGameObject());
    if (canvas == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    Canvas* layer = canvas->GetSortingCanvas();
    if (layer == nullptr) {
        return;
    }
    GameObject& layerRoot = layer->GetGameObject();
    if (!layerRoot.IsActiveInHierarchy() || !layer->IsEnabled()) {
        return;
    }
    // Computed on every call, even when the list is kept, because a changed placement is one of
    // the things that make the list stale.
    const ScreenPlacement layerPlacement = PlacementOf(layerRoot);
    if (!TargetsAreCurrent(*layer, layerPlacement)) {
        LayOutTargets(*canvas, *layer, layerPlacement);
    }
    // Topmost first: the walk met them back to front.
    for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
        const Target& target = *it;
        // With a screenRect spanning x from 0 to 100 and a clipRect from 0 to 50, a point at x =
        // 80 misses.
        if (!target.screenRect.Contains(screenPoint) ||
            (target.clipped && !target.clipRect.Contains(screenPoint))) {
            continue;
        }
        // The list may outlast a graphic: once that is destroyed the reference gives null and the
        // entry is skipped.
        Graphic* graphic = target.graphic.Get();
        if (graphic == nullptr || !graphic->raycastTarget || !graphic->IsEnabled()) {
            continue;
        }
        RaycastResult hit;
        hit.gameObject = Ref<GameObject>(&graphic->GetGameObject());
        hit.graphic = target.graphic;
        hit.module = Ref<GraphicRaycaster>(this);
        hit.sortingCanvas = Ref<Canvas>(layer);
        // Taken from the sorting canvas, so hits on canvases nested in one layer share the same
        // order and their depths tell them apart.
        hit.sortingOrder = layer->sortingOrder;
        hit.depth = target.depth;
        hit.screenPosition = screenPoint;
        results.push_back(hit);
    }
}

}  // namespace platform
