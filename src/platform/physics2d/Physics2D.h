#pragma once

#include <glm/glm.hpp>

#include <vector>

#include "platform/physics2d/Collider2D.h"

namespace platform {

class World;

// Point queries over the scene's 2D colliders. Only enabled colliders on active scene objects
// take part; templates and destroyed objects never do.
namespace Physics2D {

// Every collider containing the world point, nearest to the camera first: by increasing world
// z of the collider's object, and in scene order (roots in order, each depth first, components
// in their object's order) among equal z.
std::vector<Collider2D*> OverlapPointAll(const World& world, glm::vec2 point);

// The first collider OverlapPointAll would list, or null.
Collider2D* OverlapPoint(const World& world, glm::vec2 point);

}  // namespace Physics2D

}  // namespace platform
