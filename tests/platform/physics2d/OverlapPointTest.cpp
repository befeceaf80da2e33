/*
 * Checks which colliders a point query on a world returns and in what order: nearest first, then
 * scene order among equal depths. The fixture stacks five colliders on the origin, and each test
 * moves or switches off some of them and compares the hits.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/physics2d/BoxCollider2D.h"
#include "platform/physics2d/CircleCollider2D.h"
#include "platform/physics2d/Physics2D.h"

using namespace platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Objects all covering the origin, built in scene order a, b, b/c, d.
class OverlapPointAll : public ::testing::Test {
protected:
    // Members are initialized in the order of their declarations, so that order decides the scene
    // order the tests expect. On b the circle comes before the box.
    OverlapPointAll()
        : a(world.CreateObject("a")),
          b(world.CreateObject("b")),
          c(world.CreateObject("c", &b)),
          d(world.CreateObject("d")),
          boxA(a.AddComponent<BoxCollider2D>()),
          circleB(b.AddComponent<CircleCollider2D>()),
          boxB(b.AddComponent<BoxCollider2D>()),
          boxC(c.AddComponent<BoxCollider2D>()),
          circleD(d.AddComponent<CircleCollider2D>()) {}

    std::vector<Collider2D*> Hits(glm::vec2 p = {0, 0}) {
        return Physics2D::OverlapPointAll(world, p);
    }

    World world;
    GameObject& a;
    GameObject& b;
    GameObject& c;
    GameObject& d;
    Collider2D& boxA;
    Collider2D& circleB;
    Collider2D& boxB;
    Collider2D& boxC;
    Collider2D& circleD;
};

TEST_F(OverlapPointAll, ListsHitsInSceneOrderAmongEqualDepths) {
    EXPECT_THAT(Hits(), ElementsAre(&boxA, &circleB, &boxB, &boxC, &circleD));
    // The single query gives the first entry of the full list.
    EXPECT_EQ(Physics2D::OverlapPoint(world, {0, 0}), &boxA);
}

TEST_F(OverlapPointAll, ListsNearerCollidersFirst) {
    // A smaller z is nearer: -1 for d, then 0 for a and b, then 2 for c.
    d.GetTransform().SetLocalPosition({0, 0, -1});  // towards the camera
    c.GetTransform().SetLocalPosition({0, 0, 2});
    EXPECT_THAT(Hits(), ElementsAre(&circleD, &boxA, &circleB, &boxB, &boxC));
}

TEST_F(OverlapPointAll, LeavesOutCollidersThatMissThePoint) {
    c.GetTransform().SetLocalPosition({5, 0, 0});
    EXPECT_THAT(Hits(), ElementsAre(&boxA, &circleB, &boxB, &circleD));
    EXPECT_THAT(Hits({5.2f, 0.2f}), ElementsAre(&boxC));
    EXPECT_THAT(Hits({50, 50}), IsEmpty());
    EXPECT_EQ(Physics2D::OverlapPoint(world, {50, 50}), nullptr);
}

TEST_F(OverlapPointAll, SkipsDisabledInactiveDestroyedAndTemplateColliders) {
    boxA.SetEnabled(false);
    b.SetActive(false);  // takes its child c along
    // There is no step after this, so an object marked for destruction has to be skipped at once.
    world.Destroy(d);
    GameObject& templ = world.CreateDetached("template");
    templ.AddComponent<BoxCollider2D>();
    world.KeepAsTemplate(templ);
    EXPECT_THAT(Hits(), IsEmpty());

    // Activating b does not undo the other changes: c is now inactive itself, boxA is still
    // disabled and d is still going.
    b.SetActive(true);
    c.SetActive(false);
    EXPECT_THAT(Hits(), ElementsAre(&circleB, &boxB));
}

}  // namespace
