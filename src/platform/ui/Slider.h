#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/MethodCall.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace platform {

enum class SliderDirection : int32_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

// A value between minValue and maxValue, set by code or by pressing and dragging along the
// slider. Every change of the value, from code or from the player, notifies the listeners
// with the new value: first the method calls set up in content (which receive the value when
// they give no argument of their own), then the listeners added by code. Setting the value it
// already has notifies nobody.
//
// The fill rectangle is stretched from the start to the value and the handle placed at the
// value, through their anchors; a press moves the value to the pointer unless it lands on the
// handle, which then follows the pointer from where it was grabbed.
class Slider : public Selectable, public DragHandler {
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    std::vector<MethodCall> onValueChanged;

    float GetMinValue() const { return minValue_; }
    // Also clamps the value into the new range, notifying if that changes it.
    void SetMinValue(float minValue);
    float GetMaxValue() const { return maxValue_; }
    void SetMaxValue(float maxValue);
    bool GetWholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool wholeNumbers);

    // Always within the range (and whole when wholeNumbers is set).
    float GetValue() const { return ClampValue(value_); }
    void SetValue(float value) { Set(value, Notify::Listeners); }
    void SetValueWithoutNotify(float value) { Set(value, Notify::Nobody); }
    // The value as a fraction of the range, 0 when the range is empty.
    float GetNormalizedValue() const;
    void SetNormalizedValue(float normalized);

    ListenerId AddListener(const Object& owner, std::function<void(float)> listener) {
        return listeners_.Add(owner, std::move(listener));
    }
    void RemoveListener(ListenerId id) { listeners_.Remove(id); }

    // A value read from content is brought into range quietly.
    void OnEnable() override;

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData&) override {}
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData&) override {}

    static void Reflect(ClassBuilder<Slider>& c) {
        c.Name("Slider").Base<Selectable>();
        c.Field<&Slider::fillRect>("fillRect");
        c.Field<&Slider::handleRect>("handleRect");
        c.Field<&Slider::direction>("direction");
        c.Field<&Slider::minValue_>("minValue").SavedPrivate();
        c.Field<&Slider::maxValue_>("maxValue").SavedPrivate();
        c.Field<&Slider::wholeNumbers_>("wholeNumbers").SavedPrivate();
        c.Field<&Slider::value_>("value").SavedPrivate();
        c.Field<&Slider::onValueChanged>("onValueChanged");
    }

protected:
    void Pressed(PointerEventData& eventData) override;

private:
    enum class Notify { Listeners, Nobody };
    void Set(float value, Notify notify);
    float ClampValue(float value) const;
    void UpdateVisuals();
    void FollowPointer(const PointerEventData& eventData);
    int Axis() const;
    bool Reversed() const;

    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    float value_ = 0.0f;
    glm::vec2 grabOffset_{0.0f};
    ListenerList<float> listeners_;
};

}  // namespace platform
