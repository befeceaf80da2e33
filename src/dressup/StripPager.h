#pragma once

#include "platform/core/Component.h"
#include "platform/ui/ScrollRect.h"

namespace game {

// Makes a strip's arrows move it a page at a time. An arrow first gives the strip its own
// nudge (the screen's ScrollLeft/ScrollRight operations add `nudge` to its velocity); then it
// calls PageBack or PageForward here, which adds what the strip still needs to glide one
// viewport further before it comes to rest: the scroll view slows a velocity v by
// decelerationRate each second, so it glides v / -ln(decelerationRate). Repeated presses add
// a page each; the strip stops at its ends as usual.
class StripPager : public platform::Component {
public:
    platform::Ref<platform::ScrollRect> strip;
    // The arrow's own nudge, in content units a second.
    float nudge = 500.0f;

    // Toward the strip's start (the content moves right or up), and toward its end.
    void PageBack() { AddPage(-1.0f); }
    void PageForward() { AddPage(1.0f); }

    // The velocity that glides one page, along the strip's axis.
    float PageVelocity();

    static void Reflect(platform::ClassBuilder<StripPager>& c) {
        c.Name("StripPager").Base<platform::Component>();
        c.Field<&StripPager::strip>("strip");
        c.Field<&StripPager::nudge>("nudge");
        c.Method<&StripPager::PageBack>("PageBack");
        c.Method<&StripPager::PageForward>("PageForward");
    }

private:
    void AddPage(float direction);
};

}  // namespace game
