/*
 * Tints one item worn by the doll from three sliders. BtnChangeColor picks the item, remembers it
 * and its renderer, and resets the sliders; from then on Update copies the slider values into the
 * renderer's material every frame. FollowTarget goes the other way, from material to sliders, and
 * has to be called after other code recolours the item, or the next Update overwrites that colour.
 * Despite their names, the hue, saturation and value sliders carry red, green and blue.
 */
#include "effects/ClorChange.h"

#include <array>
#include <string_view>

#include "platform/base/Log.h"
#include "platform/core/World.h"
#include "wardrobe/EquippableItem.h"

namespace game {

namespace {

// Opening the picker on one of these keeps the target it had.
constexpr std::array<std::string_view, 4> kEyeItems = {"eyes 1(Clone)", "eyes 2(Clone)",
                                                       "eyes 3(Clone)", "eyes 4(Clone)"};

// The whole name must match, "(Clone)" and letter case included.
bool IsEyeItem(const std::string& name) {
    for (std::string_view eye : kEyeItems) {
        if (name == eye) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ClorChange::BtnChangeColor() {
    const std::string& self = GetGameObject().GetName();
    platform::GameObject* player = GetWorld().FindWithTag("Player");
    if (player == nullptr) {
        platform::Log::ErrorF(
            "ClorChange on \"{}\": there is no doll (an object tagged "
            "\"Player\") to tint; the picker stays closed",
            self);
        return;
    }
    if (player->ChildCount() == 0) {
        platform::Log::ErrorF(
            "ClorChange on \"{}\": the doll \"{}\" wears nothing to tint; the "
            "picker stays closed",
            self, player->GetName());
        return;
    }
    platform::GameObject* last = player->GetChild(player->ChildCount() - 1);
    // The doll's last child is the target, unless it is an eye item; then the target of the
    // previous opening, held in hue, is kept.
    platform::GameObject* target = IsEyeItem(last->GetName()) ? hue.Get() : last;
    // Runs only when the last child is an eye item and no earlier target is left. With children
    // "dress" and "eyes 2(Clone)" it picks "dress"; with eyes alone the target stays null and the
    // check below refuses. Counting from i down to 1 and reading i - 1 keeps the unsigned index
    // from wrapping.
    for (size_t i = player->ChildCount(); target == nullptr && i > 0; --i) {
        platform::GameObject* worn = player->GetChild(i - 1);
        if (!IsEyeItem(worn->GetName())) {
            target = worn;
        }
    }
    platform::Renderer* targetRenderer =
        target != nullptr ? target->GetComponent<platform::Renderer>() : nullptr;
    // The last of the checks, all made before the first change, so a refused opening leaves the
    // previous target in place.
    if (targetRenderer == nullptr) {
        platform::Log::ErrorF(
            "ClorChange on \"{}\": the object to tint (\"{}\") has no renderer; "
            "the picker stays closed",
            self, target != nullptr ? target->GetName() : "none");
        return;
    }

    if (platform::GameObject* panel = panel_sliders.Get()) {
        panel->SetActive(true);
    }
    doll = platform::Ref<platform::GameObject>(player);
    hue = platform::Ref<platform::GameObject>(target);
    m_Renderer = platform::Ref<platform::Renderer>(targetRenderer);
    ShowTargetIcon(*target);
    // All maxima first, so that no minimum or value is clamped into the old range on the way.
    const std::array<platform::Slider*, 3> sliders = {m_SliderHue.Get(), m_SliderSaturation.Get(),
                                                      m_SliderValue.Get()};
    for (platform::Slider* slider : sliders) {
        if (slider != nullptr) {
            slider->SetMaxValue(2.0f);
        }
    }
    for (platform::Slider* slider : sliders) {
        if (slider != nullptr) {
            slider->SetMinValue(0.0f);
        }
    }
    for (platform::Slider* slider : sliders) {
        if (slider != nullptr) {
            // 1 is the middle of the 0 to 2 range. The next Update therefore gives the target (1,
            // 1, 1), whatever colour it had.
            slider->SetValue(1.0f);
        }
    }
}

void ClorChange::ShowTargetIcon(const platform::GameObject& target) {
    platform::Image* icon = targetIcon.Get();
    if (icon == nullptr) {
        return;
    }
    platform::Ref<platform::Sprite> sprite;
    platform::Color colour = platform::Color::White();
    if (const auto* item = target.GetComponent<EquippableItem>()) {
        item->GetIcon(sprite, colour);
    }
    icon->sprite = sprite;
    icon->color = colour;
    // A target without an EquippableItem leaves the sprite null, so the icon is hidden instead of
    // showing an empty picture.
    icon->GetGameObject().SetActive(bool(sprite));
}

// Hides the panel but keeps m_Renderer, so Update goes on tinting the same item.
void ClorChange::BtnOk() {
    if (platform::GameObject* panel = panel_sliders.Get()) {
        panel->SetActive(false);
    }
    OnColourChosen.Raise();
}

void ClorChange::FollowTarget() {
    // The sliders tint their target every frame: after something else gave it another colour
    // (an undo), they take that colour, so that the next frame keeps it.
    const platform::Renderer* target = m_Renderer.Get();
    if (target == nullptr) {
        return;
    }
    const platform::Color color = target->GetMaterial().color;
    // The pairing of slider and channel must match the order in Update, or the colours would swap
    // on the next frame.
    const std::array<std::pair<platform::Slider*, float>, 3> sliders = {
        {{m_SliderHue.Get(), color.r},
         {m_SliderSaturation.Get(), color.g},
         {m_SliderValue.Get(), color.b}}};
    for (const auto& [slider, value] : sliders) {
        if (slider != nullptr) {
            slider->SetValue(value);
        }
    }
}

void ClorChange::SetColor(platform::Color color) {
    if (platform::Renderer* target = m_Renderer.Get()) {
        target->GetMaterial().color = color;
    }
}

// A missing slider leaves its channel at the last value held. Alpha is written as 1 each time.
void ClorChange::Update() {
    if (const platform::Slider* slider = m_SliderHue.Get()) {
        m_Hue = slider->GetValue();
    }
    if (const platform::Slider* slider = m_SliderSaturation.Get()) {
        m_Saturation = slider->GetValue();
    }
    if (const platform::Slider* slider = m_SliderValue.Get()) {
        m_Value = slider->GetValue();
    }
    if (m_Renderer) {
        SetColor({m_Hue, m_Saturation, m_Value, 1.0f});
    }
}

}  // namespace game
