/*
 * Computes the rim width of label text and records labels for the world whose GUI pass runs.
 */
#include "platform/ui/GUI.h"

#include <algorithm>
#include <cmath>

#include "platform/core/World.h"

namespace platform {

int GUIStyle::OutlineWidth() const {
    // Size 0 counts as 14; size 36 gives 1.5, rounded to 2.
    return std::max(1, int(std::lround(float(fontSize > 0 ? fontSize : 14) / 24.0f)));
}

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    World* world = World::GuiPassWorld();
    if (GuiDrawList* list = world != nullptr ? world->FindStorage<GuiDrawList>() : nullptr) {
        list->AddLabel(position, text, style);
    }
}

}  // namespace platform
