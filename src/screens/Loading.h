#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace game {

// The loading screen's progress bar. It shows elapsed game time, not the progress of any real
// loading: each frame it fills by the frame's duration over six seconds, and once it is full it
// asks for the dress-up scene, again in every frame that finds it full, until the loading scene
// is replaced.
class Loading : public platform::Component {
public:
    // The bar: its fill amount, within [0, 1], is the bar's state.
    platform::Ref<platform::Image> fill;

    void Update() override;

    static void Reflect(platform::ClassBuilder<Loading>& c) {
        c.Name("Loading").Base<platform::Component>();
        c.Field<&Loading::fill>("fill");
        c.Field<&Loading::operation>("operation").Private();
    }

private:
    // A background loading operation; nothing sets or reads it, since the scene is loaded the
    // ordinary way.
    platform::TaskRef operation;
    bool reportedMissingFill = false;
};

}  // namespace game
