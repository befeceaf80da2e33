#pragma once

#include <glm/glm.hpp>

namespace platform {

// The screen the game draws on, in pixels, origin at the bottom-left corner.
struct Screen {
    int width = 1080;
    int height = 1920;
    // The part not covered by notches and rounded corners: x, y, width, height.
    glm::vec4 safeArea{0.0f, 0.0f, 1080.0f, 1920.0f};
    float dpi = 160.0f;

    void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = {0.0f, 0.0f, float(w), float(h)};
    }
};

}  // namespace platform
