#pragma once

#include <vector>

#include "framework/Event.h"
#include "framework/FieldMarkers.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

namespace game {

// The colour picker: a panel of three sliders that tint one of the doll's worn items. Opening
// it (BtnChangeColor) picks the item put on last (the last child of the doll, the object tagged
// "Player"), except that the eye items "eyes 1(Clone)" to "eyes 4(Clone)" keep the target it
// had, and resets the sliders to 1 in a range of 0 to 2. Every frame the three values are the
// red, green and blue factors of the target's own material (no colour space is involved,
// whatever the names say). Closing it (BtnOk) leaves the colour as it is.
//
// When the eye rule leaves no target to keep (the first opening after eyes went on, or the
// target was taken off), the picker takes the last worn item that is not an eye item, so that
// the button always opens the panel on a dressed doll. The panel shows what it tints:
// `targetIcon` gets the target item's icon.
class ClorChange : public platform::Component {
public:
    // The panel with the three sliders and the close button.
    platform::Ref<platform::GameObject> panel_sliders;
    // The object to tint; replaced when the picker is opened.
    platform::Ref<platform::GameObject> hue;
    // Where the panel shows the icon of the item it tints; optional.
    platform::Ref<platform::Image> targetIcon;

    // Opens the picker on the item put on last. Without a doll, with a doll that wears nothing,
    // or with a target that has no renderer, one error line and nothing changes.
    void BtnChangeColor();
    void BtnOk();
    // Sets the colour of the target's own material.
    void SetColor(platform::Color color);

    void Update() override;
    // The sliders take the target's colour as it is now, which they then keep.
    void FollowTarget();

    // Raised by the close button: a colour was chosen (the looks record it as one step).
    Event<> OnColourChosen;

    static void Reflect(platform::ClassBuilder<ClorChange>& c) {
        c.Name("ClorChange").Base<platform::Component>();
        c.Field<&ClorChange::m_Hue>("m_Hue").Private();
        c.Field<&ClorChange::m_Saturation>("m_Saturation").Private();
        c.Field<&ClorChange::m_Value>("m_Value").Private();
        c.Field<&ClorChange::m_SliderHue>("m_SliderHue").SavedPrivate();
        c.Field<&ClorChange::m_SliderSaturation>("m_SliderSaturation").SavedPrivate();
        c.Field<&ClorChange::m_SliderValue>("m_SliderValue").SavedPrivate();
        c.Field<&ClorChange::m_Renderer>("m_Renderer").Private();
        c.Field<&ClorChange::panel_sliders>("panel_sliders");
        c.Field<&ClorChange::hue>("hue");
        c.Field<&ClorChange::targetIcon>("targetIcon").Mark<CanBeNull>();
        c.Field<&ClorChange::doll>("doll").Private();
        c.Field<&ClorChange::childs>("childs").Private();
        c.Method<&ClorChange::BtnChangeColor>("BtnChangeColor");
        c.Method<&ClorChange::BtnOk>("BtnOk");
    }

private:
    // Shows the target's icon in targetIcon (hidden for a target that is not an item).
    void ShowTargetIcon(const platform::GameObject& target);

    // The slider values last read: red, green and blue factors.
    float m_Hue = 0.0f;
    float m_Saturation = 0.0f;
    float m_Value = 0.0f;
    platform::Ref<platform::Slider> m_SliderHue;
    platform::Ref<platform::Slider> m_SliderSaturation;
    platform::Ref<platform::Slider> m_SliderValue;
    // The renderer whose material is tinted; empty until the picker is first opened.
    platform::Ref<platform::Renderer> m_Renderer;
    platform::Ref<platform::GameObject> doll;
    // Nothing reads or writes it.
    std::vector<platform::Ref<platform::GameObject>> childs;
};

}  // namespace game
