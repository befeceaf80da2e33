#pragma once

#include "platform/core/Component.h"

namespace platform {

// Clips the graphics of its object and everything below it to the object's rectangle, for
// drawing and for hit tests: what a scroll view's viewport uses so that items scrolled out of
// view can be neither seen nor pressed.
class RectMask2D : public Component {
public:
    void Awake() override;

    static void Reflect(ClassBuilder<RectMask2D>& c) { c.Name("RectMask2D").Base<Component>(); }
};

}  // namespace platform
