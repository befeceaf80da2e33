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

std::vector<const ClassInfo*> UiClasses() {
    return {
        &ClassOf<RectTransform>(), &ClassOf<Canvas>(),     &ClassOf<GraphicRaycaster>(),
        &ClassOf<EventSystem>(),   &ClassOf<Graphic>(),    &ClassOf<Image>(),
        &ClassOf<Text>(),          &ClassOf<RectMask2D>(), &ClassOf<Selectable>(),
        &ClassOf<Button>(),        &ClassOf<Slider>(),     &ClassOf<ScrollRect>(),
    };
}

}  // namespace platform
