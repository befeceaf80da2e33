#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace platform {

float Image::ClampFill(float amount) {
    if (std::isnan(amount)) {
        return 0.0f;
    }
    return std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace platform
