/*
 * Enters the interface's component classes in a class registry, one explicit call per class.
 */
#include "platform/ui/UiClasses.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace platform {

// A new component type needs its own line here. Graphic stands before Text, and Selectable before
// Slider, matching the bases named in their Reflect functions.
void RegisterUiClasses(ClassRegistry& registry) {
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<GraphicRaycaster>();
    registry.Register<EventSystem>();
    registry.Register<Graphic>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<RectMask2D>();
    registry.Register<Selectable>();
    registry.Register<Button>();
    registry.Register<Slider>();
    registry.Register<ScrollRect>();
}

}  // namespace platform
