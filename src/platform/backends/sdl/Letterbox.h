#pragma once

#include <glm/glm.hpp>

namespace platform {

// Where the game's picture sits in a window: scaled as large as fits without changing its
// shape, centred, with bars on the two sides it does not fill. Sizes and points are in the
// window's drawable pixels (origin top-left, as windows count), so that high-density displays
// show the picture at their own resolution.
struct Letterbox {
    glm::ivec2 content{0};   // the game's screen size, in its own pixels
    glm::vec2 origin{0.0f};  // the picture's top-left corner in the drawable
    glm::vec2 size{0.0f};    // the picture's size in the drawable

    static Letterbox Fit(glm::ivec2 drawable, glm::ivec2 content);

    // A drawable point as a point of the game's screen: pixels with the origin at the
    // bottom-left corner. Points on the bars land outside [0, content).
    glm::vec2 ToScreen(glm::vec2 drawablePoint) const;
};

inline Letterbox Letterbox::Fit(glm::ivec2 drawable, glm::ivec2 content) {
    Letterbox box;
    box.content = content;
    if (drawable.x <= 0 || drawable.y <= 0 || content.x <= 0 || content.y <= 0) {
        return box;
    }
    const float scale =
        glm::min(float(drawable.x) / float(content.x), float(drawable.y) / float(content.y));
    box.size = glm::vec2(content) * scale;
    box.origin = (glm::vec2(drawable) - box.size) * 0.5f;
    return box;
}

inline glm::vec2 Letterbox::ToScreen(glm::vec2 drawablePoint) const {
    if (size.x <= 0.0f || size.y <= 0.0f) {
        return glm::vec2(0.0f);
    }
    const glm::vec2 inPicture = (drawablePoint - origin) / size;  // 0..1, y down
    return {inPicture.x * float(content.x), (1.0f - inPicture.y) * float(content.y)};
}

}  // namespace platform
