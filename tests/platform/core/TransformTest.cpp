/*
 * Checks that a transform keeps the right world or local values when its object changes parent,
 * and that world values are composed through the whole parent chain. One fixture builds a small
 * scene and runs two tests for each parent placement in the table at its end, comparing values
 * read before the move with values read after it. Two further tests use fixed scenes whose results
 * can be worked out by hand. Composed values pass through the two Near helpers, as float rounding
 * rules out exact equality.
 */
#define GLM_ENABLE_EXPERIMENTAL  // glm::to_string for failure messages

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtx/string_cast.hpp>

#include "platform/core/World.h"

using namespace platform;
using ::testing::ElementsAre;

namespace {

// Absolute, not relative: the coordinates here stay below about 15, where neighbouring floats are
// roughly a millionth apart, so there is room for a few rounding steps.
constexpr float kTolerance = 1e-5f;

// Positive angles turn x towards y, so AboutZ(90) takes (1, 0, 0) to (0, 1, 0).
glm::quat AboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

::testing::AssertionResult Near(glm::vec3 actual, glm::vec3 expected) {
    // A NaN in either vector makes this comparison false, so it is reported as a failure.
    if (glm::distance(actual, expected) <= kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << glm::to_string(actual) << " instead of " << glm::to_string(expected);
}

// Rotations q and -q are the same rotation.
::testing::AssertionResult Near(glm::quat actual, glm::quat expected) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so this
    // tolerance lets through a difference of about half a degree. It is looser than the one for
    // vectors.
    if (std::abs(glm::dot(actual, expected)) >= 1.0f - kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << glm::to_string(actual) << " instead of " << glm::to_string(expected);
}

struct Pose {
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
};

struct ParentCase {
    const char* name;
    Pose parent;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParentCase.
void PrintTo(const ParentCase& c, std::ostream* os) {
    *os << c.name;
}

class Reparenting : public ::testing::TestWithParam<ParentCase> {
protected:
    // A parent placed as the case says (under a grandparent, so that its own parent counts
    // too) with one child already, and a root object to move under it.
    void SetUp() override {
        GameObject& grandparent = world.CreateObject("grandparent");
        grandparent.GetTransform().SetLocalPosition({0, 1, 0});
        parent = &world.CreateObject("parent", &grandparent);
        Transform& p = parent->GetTransform();
        // These are local to the grandparent at (0, 1, 0). The "Translated" parent thus ends up at
        // (10, 1, 0) in the world, and the moved object at (12, 4, 1) gets the local position (2,
        // 3, 1) when it keeps its world place.
        p.SetLocalPosition(GetParam().parent.position);
        p.SetLocalRotation(GetParam().parent.rotation);
        p.SetLocalScale(GetParam().parent.scale);
        world.CreateObject("first", parent);
        moved = &world.CreateObject("moved");
        Transform& m = moved->GetTransform();
        m.SetLocalPosition({12, 4, 1});
        m.SetLocalRotation(glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0)));
        m.SetLocalScale({1, 2, 1});
    }

    World world;
    // Both point into the world, which owns the objects; SetUp fills them in before each test
    // body.
    GameObject* parent = nullptr;
    GameObject* moved = nullptr;
};

}  // namespace

TEST_P(Reparenting, KeepingWorldLeavesTheObjectWhereItIs) {
    Transform& t = moved->GetTransform();
    // Pose holds values, so this snapshot does not change when the transform does.
    const Pose before{t.GetPosition(), t.GetRotation(), t.GetLossyScale()};

    t.SetParentKeepingWorld(&parent->GetTransform());

    EXPECT_EQ(moved->GetParent(), parent);
    EXPECT_TRUE(Near(t.GetPosition(), before.position));
    EXPECT_TRUE(Near(t.GetRotation(), before.rotation));
    EXPECT_TRUE(Near(t.GetLossyScale(), before.scale));
    EXPECT_THAT(parent->Children(), ElementsAre(parent->GetChild(0), moved)) << "added last";
    EXPECT_EQ(moved->SiblingIndex(), 1u);

    // Without a parent, local and world values are the same, so the local ones must now equal the
    // first snapshot. Errors from both conversions add up here.
    t.SetParentKeepingWorld(nullptr);
    EXPECT_EQ(moved->GetParent(), nullptr);
    EXPECT_TRUE(Near(t.GetLocalPosition(), before.position));
    EXPECT_TRUE(Near(t.GetLocalRotation(), before.rotation));
    EXPECT_TRUE(Near(t.GetLocalScale(), before.scale));
}

TEST_P(Reparenting, KeepingLocalMovesTheObjectWithItsNewParent) {
    Transform& t = moved->GetTransform();
    const Pose local{t.GetLocalPosition(), t.GetLocalRotation(), t.GetLocalScale()};

    t.SetParentKeepingLocal(&parent->GetTransform());

    EXPECT_EQ(moved->GetParent(), parent);
    // Exact equality, unlike the checks below: the local values have to be carried over untouched,
    // not computed back from world values.
    EXPECT_EQ(t.GetLocalPosition(), local.position);
    EXPECT_EQ(t.GetLocalRotation(), local.rotation);
    EXPECT_EQ(t.GetLocalScale(), local.scale);
    const Transform& p = parent->GetTransform();
    EXPECT_TRUE(Near(t.GetPosition(), p.TransformPoint(local.position)));
    // The parent's rotation goes on the left. The order matters because the object is turned about
    // y and most of the turned parents about z.
    EXPECT_TRUE(Near(t.GetRotation(), p.GetRotation() * local.rotation));
    // Scales multiply per axis: under "ScaledUnevenly", (2, 4, 0.5) times (1, 2, 1) gives (2, 8,
    // 0.5).
    EXPECT_TRUE(Near(t.GetLossyScale(), p.GetLossyScale() * local.scale));
}

INSTANTIATE_TEST_SUITE_P(
    Parents, Reparenting,
    ::testing::Values(ParentCase{"Translated", {{10, 0, 0}, AboutZ(0), {1, 1, 1}}},
                      ParentCase{"Rotated", {{0, 0, 0}, AboutZ(90), {1, 1, 1}}},
                      ParentCase{"Scaled", {{0, 0, 0}, AboutZ(0), {2, 2, 2}}},
                      ParentCase{"ScaledUnevenly", {{3, 0, 0}, AboutZ(0), {2, 4, 0.5f}}},
                      ParentCase{"RotatedAndScaled", {{10, -3, 2}, AboutZ(90), {2, 2, 2}}},
                      ParentCase{
                          "TiltedAndShrunk",
                          {{-1, 5, 0},
                           glm::angleAxis(glm::radians(40.0f), glm::normalize(glm::vec3(1, 1, 0))),
                           {0.5f, 0.5f, 0.5f}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Transform, KeepingWorldUnderARotatedScaledParentGivesTheInverseLocalValues) {
    World world;
    GameObject& parent = world.CreateObject("parent");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalRotation(AboutZ(90));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    GameObject& child = world.CreateObject("child");
    child.GetTransform().SetLocalPosition({12, 4, 0});

    child.GetTransform().SetParentKeepingWorld(&parent.GetTransform());

    // (12, 4) is (2, 4) from the parent; turned back by 90 degrees that is (4, -2); halved.
    EXPECT_TRUE(Near(child.GetTransform().GetLocalPosition(), {2, -1, 0}));
    // The child had no rotation in the world, so its local one has to cancel the parent's 90
    // degrees; likewise its scale of 1 becomes 1 / 2.
    EXPECT_TRUE(Near(child.GetTransform().GetLocalRotation(), AboutZ(-90)));
    EXPECT_TRUE(Near(child.GetTransform().GetLocalScale(), {0.5f, 0.5f, 0.5f}));
}

TEST(Transform, WorldValuesFollowTheParentChain) {
    World world;
    GameObject& a = world.CreateObject("a");
    a.GetTransform().SetLocalPosition({1, 0, 0});
    a.GetTransform().SetLocalRotation(AboutZ(90));
    GameObject& b = world.CreateObject("b", &a);
    b.GetTransform().SetLocalPosition({1, 0, 0});
    b.GetTransform().SetLocalScale({3, 3, 3});
    GameObject& c = world.CreateObject("c", &b);
    c.GetTransform().SetLocalPosition({1, 0, 0});

    // The turn of a takes b's offset (1, 0, 0) to (0, 1, 0), and adding a's position gives (1, 1,
    // 0). For c the offset is first tripled by b's scale, then turned to (0, 3, 0), which gives
    // (1, 4, 0).
    EXPECT_TRUE(Near(b.GetTransform().GetPosition(), {1, 1, 0}));
    EXPECT_TRUE(Near(c.GetTransform().GetPosition(), {1, 4, 0}));
    EXPECT_TRUE(Near(c.GetTransform().InverseTransformPoint({1, 4, 0}), {0, 0, 0}));

    c.GetTransform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Near(c.GetTransform().GetPosition(), {0, 0, 0}));
    // The position of c has just been read, so a value remembered from then would show up here.
    // Moving a by 1 along x has to shift c by the same amount, two levels down.
    a.GetTransform().SetLocalPosition({2, 0, 0});
    EXPECT_TRUE(Near(c.GetTransform().GetPosition(), {1, 0, 0})) << "world values are never stale";
}
