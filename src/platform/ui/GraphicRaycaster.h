#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/EventData.h"

namespace platform {

// Finds the graphics of its canvas (the Canvas on the same object) under a screen point. Only
// enabled raycast-target graphics on active objects count, clipped by RectMask2D; graphics of
// nested canvases belong to those canvases' own raycasters.
class GraphicRaycaster : public Component {
public:
    // Appends the hits, topmost first (later siblings and children are drawn on top). Allocates
    // nothing beyond the growth of `results`.
    void Raycast(glm::vec2 screenPoint, std::vector<RaycastResult>& results);

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(ClassBuilder<GraphicRaycaster>& c) {
        c.Name("GraphicRaycaster").Base<Component>();
    }
};

}  // namespace platform
