/*
 * Stores a box as centre and size, derives its corners on demand, and grows it by merging corners
 * and converting back.
 */
#pragma once

#include <glm/glm.hpp>

namespace platform {

// An axis-aligned box in world space.
struct Bounds {
    // The default is a zero-size box at the origin, not an empty one, so encapsulating into it
    // keeps the origin inside.
    glm::vec3 center{0.0f};
    // Full extent, not half: centre 1 with size 4 spans -1 to 3.
    glm::vec3 size{0.0f};

    glm::vec3 Min() const { return center - size * 0.5f; }
    glm::vec3 Max() const { return center + size * 0.5f; }
    void SetMinMax(glm::vec3 min, glm::vec3 max) {
        center = (min + max) * 0.5f;
        size = max - min;
    }
    // Grows the box to enclose `other`.
    void Encapsulate(const Bounds& other) {
        SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
    }
    void Encapsulate(glm::vec3 point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }
    bool Contains(glm::vec3 p) const {
        return glm::all(glm::greaterThanEqual(p, Min())) && glm::all(glm::lessThanEqual(p, Max()));
    }
};

}  // namespace platform
