#pragma once

#include <cstdint>

#include "platform/assets/Sprite.h"
#include "platform/ui/Graphic.h"

namespace platform {

enum class ImageType : int32_t {
    Simple,  // the sprite stretched over the rectangle
    Filled,  // only the part given by fillAmount, along fillMethod
};

enum class FillMethod : int32_t { Horizontal, Vertical };

// A sprite drawn in the object's rectangle, tinted by its colour. Without a sprite the
// rectangle is filled with the colour.
class Image : public Graphic {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int32_t fillOrigin = 0;  // 0 fills from the left or bottom, 1 from the right or top
    bool preserveAspect = false;
    // Shown instead of `sprite` while set: a pressable widget's state picture. Never saved.
    Ref<Sprite> overrideSprite;

    // What is drawn: `overrideSprite` when set, else `sprite`.
    const Sprite* DrawnSprite() const {
        const Sprite* shown = overrideSprite.Get();
        return shown != nullptr ? shown : sprite.Get();
    }

    // Always within [0, 1]: a value outside (also one read from content) counts as the
    // nearest end, and NaN as 0.
    float GetFillAmount() const { return ClampFill(fillAmount_); }
    void SetFillAmount(float amount) { fillAmount_ = ClampFill(amount); }

    static float ClampFill(float amount);

    // Starts decoding the picture ahead of its first draw (DecodeAheadOfDrawing).
    void OnEnable() override;

    static void Reflect(ClassBuilder<Image>& c) {
        c.Name("Image").Base<Graphic>();
        c.Field<&Image::sprite>("sprite");
        c.Field<&Image::type>("type");
        c.Field<&Image::fillMethod>("fillMethod");
        c.Field<&Image::fillOrigin>("fillOrigin");
        c.Field<&Image::preserveAspect>("preserveAspect");
        c.Field<&Image::fillAmount_>("fillAmount").SavedPrivate();
        c.Field<&Image::overrideSprite>("overrideSprite").NotSaved();
    }

private:
    float fillAmount_ = 1.0f;
};

}  // namespace platform
