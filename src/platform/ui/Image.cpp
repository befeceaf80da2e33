/*
 * Starts the sprite's decoding when the image is enabled and bounds its fill amount.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/DecodeAhead.h"

namespace platform {

void Image::OnEnable() {
    DecodeAheadOfDrawing(GetWorld(), sprite.Get());
}

float Image::ClampFill(float amount) {
    // Tested first because std::clamp would return NaN unchanged, both its comparisons being
    // false.
    if (std::isnan(amount)) {
        return 0.0f;
    }
    return std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace platform
