/*
 * Checks which world points lie inside box, circle and polygon colliders once rotation, scale,
 * offset and a parent's transform have been applied. Each row of the table holds a function that
 * places the objects and adds one collider, together with a point and the expected answer. A
 * single parameterized test builds a new world for each row, runs that function and asks the
 * collider about the point. Many points are chosen so that leaving out one part of the transform
 * would flip the answer.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <functional>
#include <string>

#include "platform/core/World.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/PolygonCollider2D.h"

using namespace platform;

namespace {

// Counterclockwise for positive angles: 90 degrees take (x, y) to (-y, x).
glm::quat RotationZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

// A U-shaped outline: the notch between x = 1 and x = 2 above y = 1 is outside.
const std::vector<glm::vec2> kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

struct ShapeCase {
    std::string name;
    // Builds the collider on `object` (whose parent is `parent`) and returns it.
    std::function<Collider2D&(GameObject& parent, GameObject& object)> build;
    // In world coordinates, not relative to the object or its parent.
    glm::vec2 point;
    bool inside;
};

// The size is the full width and height, so a box of size (2, 2) reaches 1 to each side of its
// centre. The object owns the component; callers get only a reference.
Collider2D& Box(GameObject& object, glm::vec2 size, glm::vec2 offset = {}) {
    auto& box = object.AddComponent<BoxCollider2D>();
    box.size = size;
    box.offset = offset;
    return box;
}

Collider2D& Circle(GameObject& object, float radius, glm::vec2 offset = {}) {
    auto& circle = object.AddComponent<CircleCollider2D>();
    circle.radius = radius;
    circle.offset = offset;
    return circle;
}

// The points are in the object's own space, and the offset is added to each of them.
Collider2D& Polygon(GameObject& object, std::vector<glm::vec2> points, glm::vec2 offset = {}) {
    auto& polygon = object.AddComponent<PolygonCollider2D>();
    polygon.points = std::move(points);
    polygon.offset = offset;
    return polygon;
}

class ColliderShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ColliderShape, ContainsExactlyThePointsOfItsTransformedShape) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& object = world.CreateObject("object", &parent);
    Collider2D& collider = GetParam().build(parent, object);
    EXPECT_EQ(collider.OverlapPoint(GetParam().point), GetParam().inside);
}

const ShapeCase kCases[] = {
    // A 2 x 1 box turned by 45 degrees: (0.9, 0.1) lies inside the unturned box only.
    {"RotatedBoxAlongItsLongAxis",
     [](GameObject&, GameObject& o) -> Collider2D& {
         o.GetTransform().SetLocalRotation(RotationZ(45));
         // Turned back by 45 degrees, (0.7, 0.7) becomes about (0.99, 0), just within the half
         // width of 1.
         return Box(o, {2, 1});
     },
     {0.7f, 0.7f},
     true},
    {"RotatedBoxOffItsShortAxis",
     [](GameObject&, GameObject& o) -> Collider2D& {
         o.GetTransform().SetLocalRotation(RotationZ(45));
         // Turned back, the point is about (0.71, -0.57), which is beyond the half height of 0.5.
         return Box(o, {2, 1});
     },
     {0.9f, 0.1f},
     false},
    // Scale (2, 1) stretches both the size and the offset: the box spans x in [1, 3].
    {"ScaledBoxWithOffsetFarEdge",
     [](GameObject&, GameObject& o) -> Collider2D& {
         o.GetTransform().SetLocalScale({2, 1, 1});
         return Box(o, {1, 1}, {1, 0});
     },
     {2.95f, 0.0f},
     true},
    {"ScaledBoxWithOffsetLeavesTheOrigin",
     [](GameObject&, GameObject& o) -> Collider2D& {
         o.GetTransform().SetLocalScale({2, 1, 1});
         // If only the size were scaled, the box would span x in [0, 2] and hold this point.
         return Box(o, {1, 1}, {1, 0});
     },
     {0.5f, 0.0f},
     false},
    {"BoxEdgeCountsAsInside",
     [](GameObject&, GameObject& o) -> Collider2D& {
         // The point is a corner, so it lies on two edges at once.
         return Box(o, {2, 2});
     },
     {1.0f, -1.0f},
     true},
    {"BoxUnderAMovedParent",
     [](GameObject& p, GameObject& o) -> Collider2D& {
         p.GetTransform().SetLocalPosition({10, 5, 0});
         // The box spans x in [9.5, 10.5] and y in [4.5, 5.5].
         return Box(o, {1, 1});
     },
     {10.4f, 5.4f},
     true},
    {"BoxWithZeroScaleHoldsNothing",
     [](GameObject&, GameObject& o) -> Collider2D& {
         o.GetTransform().SetLocalScale({0, 1, 1});
         // The box has no width and its transform cannot be inverted. Even its own centre has to
         // count as outside, without a division by zero deciding the matter.
         return Box(o, {1, 1});
     },
     {0.0f, 0.0f},
     false},
    // A circle scaled (3, 1) stays a circle of radius 1.5, not an ellipse.
    {"ScaledCircleGrowsWithTheLargerScale",
     [](GameObject&, GameObject& o) -> Collider2D& {
         o.GetTransform().SetLocalScale({3, 1, 1});
         // The point lies along y, where the scale is only 1: a circle stretched per axis would
         // end at 0.5 there.
         return Circle(o, 0.5f);
     },
     {0.0f, 1.4f},
     true},
    {"ScaledCircleEndsAtItsRadius",
     [](GameObject&, GameObject& o) -> Collider2D& {
         o.GetTransform().SetLocalScale({3, 1, 1});
         return Circle(o, 0.5f);
     },
     {1.6f, 0.0f},
     false},
    // The parent's scale 2 doubles the offset and the radius: centre (2, 0), radius 1.
    {"CircleUnderAScaledParent",
     [](GameObject& p, GameObject& o) -> Collider2D& {
         p.GetTransform().SetLocalScale({2, 2, 1});
         return Circle(o, 0.5f, {1, 0});
     },
     {2.9f, 0.0f},
     true},
    {"CircleUnderAScaledParentMissesItsUnscaledPlace",
     [](GameObject& p, GameObject& o) -> Collider2D& {
         p.GetTransform().SetLocalScale({2, 2, 1});
         // The point is about 1.08 from the real centre (2, 0), outside the radius of 1. A circle
         // left unscaled at (1, 0) with radius 0.5 would hold it.
         return Circle(o, 0.5f, {1, 0});
     },
     {1.0f, 0.4f},
     false},
    {"ConcavePolygonNotchIsOutside",
     [](GameObject&, GameObject& o) -> Collider2D& { return Polygon(o, kU); },
     {1.5f, 2.0f},
     false},
    {"ConcavePolygonArm",
     [](GameObject&, GameObject& o) -> Collider2D& { return Polygon(o, kU); },
     {0.5f, 2.0f},
     true},
    {"ConcavePolygonBase",
     [](GameObject&, GameObject& o) -> Collider2D& { return Polygon(o, kU); },
     {1.5f, 0.5f},
     true},
    {"ConcavePolygonOutlineCountsAsInside",
     [](GameObject&, GameObject& o) -> Collider2D& { return Polygon(o, kU); },
     {3.0f, 1.5f},
     true},
    // Turned by 90 degrees the U opens to the left: its notch is at x in [-3, -1], y in [1, 2].
    {"RotatedPolygonNotch",
     [](GameObject&, GameObject& o) -> Collider2D& {
         o.GetTransform().SetLocalRotation(RotationZ(90));
         // Turned back by 90 degrees, (-2, 1.5) is (1.5, 2), the same notch point as in the
         // unturned case.
         return Polygon(o, kU);
     },
     {-2.0f, 1.5f},
     false},
    {"RotatedPolygonArm",
     [](GameObject&, GameObject& o) -> Collider2D& {
         o.GetTransform().SetLocalRotation(RotationZ(90));
         // Turned back, this is (0.5, 2), in the left arm of the U.
         return Polygon(o, kU);
     },
     {-2.0f, 0.5f},
     true},
    {"PolygonOffsetShiftsTheOutline",
     [](GameObject&, GameObject& o) -> Collider2D& {
         // Taking the offset away from (-9.5, 2) gives (0.5, 2), again in the left arm.
         return Polygon(o, kU, {-10, 0});
     },
     {-9.5f, 2.0f},
     true},
    {"PolygonOfTwoPointsHoldsNothing",
     [](GameObject&, GameObject& o) -> Collider2D& {
         // Two points enclose no area, so even the middle of the line between them is outside.
         return Polygon(o, {{0, 0}, {1, 1}});
     },
     {0.5f, 0.5f},
     false},
};

// The names become part of the test names, so they have to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Shapes, ColliderShape, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
