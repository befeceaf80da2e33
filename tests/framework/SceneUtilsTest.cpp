/*
 * Checks the scene queries of SceneUtils: the lookup of components by base type or by interface,
 * and the box around an object's renderers. Each test builds a World of its own, runs its queries
 * on it and compares the returned pointers or box corners. The order in which components and
 * objects are added matters, because the list expectations compare order as well as content. The
 * component classes carry no behaviour, only a type to search for, while the renderer hands back a
 * box set by the test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/SceneUtils.h"
#include "platform/core/World.h"
#include "platform/render/Renderer.h"

namespace {

using game::SceneUtils;
using platform::Bounds;
using platform::ClassBuilder;
using platform::Component;
using platform::GameObject;
using platform::World;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Deliberately not a Component, so a search for it can't go through the reflected base classes
// that the Shape tests use.
class Clickable {
public:
    virtual ~Clickable() = default;
    virtual void Click() = 0;
};

class Label : public Component {
public:
    static void Reflect(ClassBuilder<Label>& c) { c.Name("Label").Base<Component>(); }
};
class Button : public Component, public Clickable {
public:
    void Click() override {}
    // Reflect declares Component as the only base. That a Button is Clickable is known from its
    // C++ type alone.
    static void Reflect(ClassBuilder<Button>& c) { c.Name("Button").Base<Component>(); }
};
class Shape : public Component {
public:
    static void Reflect(ClassBuilder<Shape>& c) { c.Name("Shape").Base<Component>(); }
};
class Circle : public Shape {
public:
    static void Reflect(ClassBuilder<Circle>& c) { c.Name("Circle").Base<Shape>(); }
};
class Square : public Shape {
public:
    static void Reflect(ClassBuilder<Square>& c) { c.Name("Square").Base<Shape>(); }
};

// A renderer whose world box is whatever the test says.
class BoxRenderer : public platform::Renderer {
public:
    Bounds box;
    Bounds GetWorldBounds() const override { return box; }
    static void Reflect(ClassBuilder<BoxRenderer>& c) {
        c.Name("BoxRenderer").Base<platform::Renderer>();
    }
};

// The box is given by centre and full size, so it reaches half the size to each side: centre 10
// with size 2 covers 9 to 11.
BoxRenderer& AddBox(GameObject& object, glm::vec3 center, glm::vec3 size) {
    auto& renderer = object.AddComponent<BoxRenderer>();
    renderer.box.center = center;
    renderer.box.size = size;
    return renderer;
}

TEST(SceneUtils, FindsComponentsOfABaseTypeInComponentOrder) {
    World world;
    GameObject& object = world.CreateObject("O");
    // The Label comes first, so a lookup that took the first component of whatever type would fail
    // here.
    object.AddComponent<Label>();
    auto& square = object.AddComponent<Square>();
    auto& circle = object.AddComponent<Circle>();
    GameObject& empty = world.CreateObject("Empty");
    empty.AddComponent<Label>();

    EXPECT_EQ(SceneUtils::FindFirstComponentOfBaseTypeInObject<Shape>(object), &square);
    EXPECT_THAT(SceneUtils::FindComponentsOfBaseTypeInObject<Shape>(object),
                ElementsAre(&square, &circle));
    // Without a match the single lookup gives null and the list lookup gives an empty list, even
    // though the object does have a component.
    EXPECT_EQ(SceneUtils::FindFirstComponentOfBaseTypeInObject<Shape>(empty), nullptr);
    EXPECT_THAT(SceneUtils::FindComponentsOfBaseTypeInObject<Shape>(empty), IsEmpty());
}

TEST(SceneUtils, FindsTheFirstInterfaceComponentFromAnObjectOrAComponent) {
    World world;
    GameObject& object = world.CreateObject("O");
    auto& label = object.AddComponent<Label>();
    auto& first = object.AddComponent<Button>();
    // A second Button makes the result ambiguous unless the lookup keeps to component order.
    object.AddComponent<Button>();

    EXPECT_EQ(SceneUtils::GetInterfaceComponent<Clickable>(object), &first);
    // Starting from a component searches the whole object it sits on: the Label is not Clickable
    // itself, yet its neighbour is found.
    EXPECT_EQ(SceneUtils::GetInterfaceComponent<Clickable>(label), &first);
    EXPECT_EQ(SceneUtils::GetInterfaceComponent<Clickable>(world.CreateObject("None")), nullptr);
}

// This used to list an object's first offering component once for every component of the
// object (here first, first, first) and never its second one.
TEST(SceneUtils, FindObjectsOfInterfaceListsEveryOfferingComponentOnce) {
    World world;
    GameObject& panel = world.CreateObject("Panel");
    panel.AddComponent<Label>();
    auto& first = panel.AddComponent<Button>();
    auto& second = panel.AddComponent<Button>();
    GameObject& child = world.CreateObject("Child", &panel);
    auto& childButton = child.AddComponent<Button>();
    world.CreateObject("Text").AddComponent<Label>();
    GameObject& inactive = world.CreateObject("Inactive");
    inactive.AddComponent<Button>();
    // The Buttons of the inactive object and of the template below are missing from the expected
    // list, so both are left out of the search.
    inactive.SetActive(false);
    GameObject& templ = world.CreateDetached("Template");
    templ.AddComponent<Button>();
    world.KeepAsTemplate(templ);

    EXPECT_THAT(SceneUtils::FindObjectsOfInterface<Clickable>(world),
                ElementsAre(&first, &second, &childButton));
}

TEST(SceneUtils, AnObjectWithoutRenderersIsAZeroBoxAtItsPosition) {
    World world;
    GameObject& parent = world.CreateObject("Parent");
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    GameObject& object = world.CreateObject("O", &parent);
    object.GetTransform().SetLocalPosition({3, 4, 5});

    Bounds bounds = SceneUtils::GetBoundsOfObjectWithItsChildren(object);

    // The position is taken in world space: parent (1, 0, 0) plus local (3, 4, 5) gives (4, 4, 5).
    EXPECT_EQ(bounds.center, glm::vec3(4, 4, 5));
    EXPECT_EQ(bounds.size, glm::vec3(0));
}

TEST(SceneUtils, TheStartingPointStaysInsideTheBox) {
    World world;
    GameObject& object = world.CreateObject("O");
    GameObject& child = world.CreateObject("Child", &object);
    GameObject& grandchild = world.CreateObject("Grandchild", &child);
    // This box covers x 9 to 11 and y -1 to 1. The object at the origin has no renderer of its
    // own, so its position stays in the result and pulls the minimum x from 9 down to 0.
    AddBox(grandchild, {10, 0, 0}, {2, 2, 0});

    Bounds bounds = SceneUtils::GetBoundsOfObjectWithItsChildren(object);

    EXPECT_EQ(bounds.Min(), glm::vec3(0, -1, 0));
    EXPECT_EQ(bounds.Max(), glm::vec3(11, 1, 0));
}

TEST(SceneUtils, TheBoxEnclosesEveryRendererBelowActiveOrNot) {
    World world;
    GameObject& object = world.CreateObject("O");
    object.GetTransform().SetLocalPosition({100, 100, 100});  // not part of the box: it has one
    AddBox(object, {0, 0, 0}, {2, 2, 2});
    GameObject& hidden = world.CreateObject("Hidden", &object);
    hidden.SetActive(false);
    GameObject& deep = world.CreateObject("Deep", &hidden);
    AddBox(deep, {-5, 0, 0}, {2, 2, 2});
    GameObject& second = world.CreateObject("Second", &object);
    AddBox(second, {0, 7, 0}, {2, 2, 2});

    Bounds bounds = SceneUtils::GetBoundsOfObjectWithItsChildren(object);

    // The three boxes cover x -1 to 1, x -6 to -4 and y 6 to 8. Their union runs from (-6, -1, -1)
    // to (1, 8, 1). Had the object's position counted, the maximum would be 100 on each axis.
    EXPECT_EQ(bounds.Min(), glm::vec3(-6, -1, -1));
    EXPECT_EQ(bounds.Max(), glm::vec3(1, 8, 1));
}

}  // namespace
