/*
 * Labels are recorded here, not drawn, and the call is dropped silently when the world or its draw
 * list is null.
 */
#include "platform/ui/GUI.h"

#include "platform/core/World.h"

namespace platform {

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    World* world = World::GuiPassWorld();
    if (GuiDrawList* list = world != nullptr ? world->FindStorage<GuiDrawList>() : nullptr) {
        list->AddLabel(position, text, style);
    }
}

}  // namespace platform
