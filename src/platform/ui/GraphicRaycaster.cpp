#include "platform/ui/GraphicRaycaster.h"

#include <algorithm>

#include "platform/ui/UiRegistry.h"
#include "platform/ui/UiTraversal.h"

namespace platform {

void GraphicRaycaster::OnEnable() {
    UiRegistry::Add(GetWorld(), *this);
}

void GraphicRaycaster::OnDisable() {
    UiRegistry::Remove(GetWorld(), *this);
}

void GraphicRaycaster::Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results) {
    Canvas* canvas = FindComponent<Canvas>(GetGameObject());
    if (canvas == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    Canvas* layer = canvas->GetSortingCanvas();
    if (layer == nullptr) {
        return;
    }
    const size_t first = results.size();
    // The walk covers the whole layer even for a nested canvas, so that depths are comparable
    // with those of the layer's other canvases.
    VisitLayer(*layer, [&](const DrawnGraphic& drawn) {
        if (&drawn.canvas != canvas || !drawn.graphic.raycastTarget ||
            !drawn.screenRect.Contains(screenPoint) ||
            (drawn.clipped && !drawn.clipRect.Contains(screenPoint))) {
            return;
        }
        RaycastResult hit;
        hit.gameObject = Ref<GameObject>(&drawn.graphic.GetGameObject());
        hit.graphic = Ref<Graphic>(&drawn.graphic);
        hit.module = Ref<GraphicRaycaster>(this);
        hit.sortingCanvas = Ref<Canvas>(layer);
        hit.sortingOrder = layer->sortingOrder;
        hit.depth = drawn.depth;
        hit.screenPosition = screenPoint;
        results.push_back(hit);
    });
    // The walk met them back to front.
    std::reverse(results.begin() + static_cast<std::ptrdiff_t>(first), results.end());
}

}  // namespace platform
