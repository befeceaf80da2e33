#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UiLayout.h"

namespace platform {

// Finds the graphics of its canvas (the Canvas on the same object) under a screen point. Only
// enabled raycast-target graphics on active objects count, clipped by RectMask2D; graphics of
// nested canvases belong to those canvases' own raycasters.
//
// The layer is laid out once and its graphics' rectangles are kept until the scene's shape
// changes (World::SceneChangeCount), the screen or the canvas's placement changes: every hit
// test of a frame, and of the frames after it while nothing moves, uses that one layout. What
// code may flip directly (a graphic's raycastTarget, its enabled flag) is read at each test.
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

private:
    // A graphic of this canvas as the last layout placed it.
    struct Target {
        Ref<Graphic> graphic;
        Rect screenRect;
        bool clipped = false;
        Rect clipRect;
        int32_t depth = 0;
    };
    bool TargetsAreCurrent(Canvas& layer, const ScreenPlacement& layerPlacement) const;
    void LayOutTargets(Canvas& canvas, Canvas& layer, const ScreenPlacement& layerPlacement);

    std::vector<Target> targets_;  // back to front
    bool targetsKnown_ = false;
    uint64_t targetsSceneChanges_ = 0;
    Ref<Canvas> targetsLayer_;
    ScreenPlacement targetsLayerPlacement_;
};

}  // namespace platform
