// Turning an object about its own axes, and what a teardown hook still finds on an object that
// is going.

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/core/World.h"

using namespace platform;

namespace {

glm::vec3 Turned(const Transform& t, glm::vec3 v) {
    return glm::vec3(t.GetRotation() * v);
}

bool Near(glm::vec3 a, glm::vec3 b) {
    return glm::distance(a, b) < 1e-5f;
}

TEST(TransformRotate, TurnsAboutTheObjectsOwnAxes) {
    World world;
    Transform& t = world.CreateObject("spinner").GetTransform();
    t.Rotate({0, 90, 0});
    EXPECT_TRUE(Near(Turned(t, {1, 0, 0}), {0, 0, -1}));
    // Now about the object's own x axis, which points along world -z.
    t.Rotate({90, 0, 0});
    EXPECT_TRUE(Near(Turned(t, {0, 1, 0}), {1, 0, 0}));
}

TEST(TransformRotate, EulerAnglesApplyZThenXThenY) {
    const glm::quat q = Transform::EulerRotation({90, 90, 90});
    // z first takes x to y; x then takes y to z; y then takes z to x.
    EXPECT_TRUE(Near(glm::vec3(q * glm::vec3(1, 0, 0)), {1, 0, 0}));
    const glm::quat zOnly = Transform::EulerRotation({0, 0, 90});
    EXPECT_TRUE(Near(glm::vec3(zOnly * glm::vec3(1, 0, 0)), {0, 1, 0}));
}

class Marker : public Component {
public:
    static void Reflect(ClassBuilder<Marker>& c) { c.Name("Marker").Base<Component>(); }
};

// Looks for a Marker in its own teardown, both ways.
class Looker : public Component {
public:
    bool* foundUsual = nullptr;
    bool* foundTornDown = nullptr;
    void OnDestroy() override {
        *foundUsual = GetGameObject().GetComponentInChildren<Marker>() != nullptr;
        *foundTornDown = GetGameObject().GetComponentInChildrenBeingTornDown<Marker>() != nullptr;
    }
    static void Reflect(ClassBuilder<Looker>& c) { c.Name("Looker").Base<Component>(); }
};

TEST(TeardownLookup, SeesTheComponentsThatGoWithTheObject) {
    struct Case {
        const char* name;
        bool destroyWholeObject;
        bool markerOnInactiveChild;
        bool usual, tornDown;
    };
    const Case cases[] = {
        {"only the looker goes", false, false, true, true},
        {"the whole object goes", true, false, false, true},
        {"inactive objects stay skipped", true, true, false, false},
    };
    for (const Case& c : cases) {
        World world;
        GameObject& object = world.CreateObject("item");
        GameObject& child = world.CreateObject("part", &object);
        child.AddComponent<Marker>();
        child.SetActive(!c.markerOnInactiveChild);
        bool usual = false;
        bool tornDown = false;
        Looker& looker = object.AddComponent<Looker>();
        looker.foundUsual = &usual;
        looker.foundTornDown = &tornDown;
        if (c.destroyWholeObject) {
            world.Destroy(object);
        } else {
            world.Destroy(looker);
        }
        world.Step();
        EXPECT_EQ(usual, c.usual) << c.name;
        EXPECT_EQ(tornDown, c.tornDown) << c.name;
    }
}

}  // namespace
