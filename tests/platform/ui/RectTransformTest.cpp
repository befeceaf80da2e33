/*
 * Checks how a rectangle is placed from its anchors, pivot, size delta and anchored position, and
 * how that stays in step with the Transform. The local position is measured from the parent's
 * pivot and the anchored position from the anchors, so a change to one has to update the other.
 * The tests resize parents, change the screen, move objects to new parents, copy them and load
 * them, then compare both positions and the rectangle on screen. Expected values are compared
 * exactly, and most are read without stepping the world.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace platform {
namespace {

using testing::UiTest;

class RectTransformTest : public UiTest {};

// The size is the anchor span times the parent's size, plus the size delta, and the local
// rectangle starts at minus pivot times size. With a 10 unit margin the width is 400 - 20 = 380,
// which starts at -190 around the centre, x = 300, and so at 110 on screen. In the top right case
// the corner (500, 500) moved by (-10, -5) is the pivot, and taking off the size (40, 20) gives
// (450, 475).
TEST_F(RectTransformTest, SizeAndPlacementFollowAnchorsPivotAndSizeDelta) {
    // A 400 x 200 parent whose bottom-left corner is at (100, 300) on screen.
    GameObject& parent = Box(*canvasObject, "parent", {100, 300, 400, 200});
    struct Case {
        const char* what;
        glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect localRect;
        Rect screenRect;
    };
    const Case cases[] = {
        {"centred point anchors",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {40, 20},
         {-20, -10, 40, 20},
         {280, 390, 40, 20}},
        {"top-right corner, pivot at its own top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {-10, -5},
         {40, 20},
         {-40, -20, 40, 20},
         {450, 475, 40, 20}},
        {"stretched over the parent",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -100, 400, 200},
         {100, 300, 400, 200}},
        {"stretched with a 10 unit margin",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-20, -20},
         {-190, -90, 380, 180},
         {110, 310, 380, 180}},
        {"stretched horizontally along the bottom",
         {0, 0},
         {1, 0},
         {0.5f, 0},
         {0, 8},
         {0, 30},
         {-200, 0, 400, 30},
         {100, 308, 400, 30}},
    };
    for (const Case& c : cases) {
        // A new object for each row, so no row inherits a setting from the one before.
        GameObject& o = world.CreateObject(c.what, &parent);
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.SetAnchorMin(c.anchorMin);
        rt.SetAnchorMax(c.anchorMax);
        rt.SetPivot(c.pivot);
        rt.SetSizeDelta(c.sizeDelta);
        rt.SetAnchoredPosition(c.anchoredPosition);
        EXPECT_EQ(rt.GetRect(), c.localRect) << c.what;
        EXPECT_EQ(rt.GetScreenRect(), c.screenRect) << c.what;
        // Under a scale-1 canvas the world position is the pivot's screen position.
        glm::vec2 pivotOnScreen = c.screenRect.Min() + c.pivot * c.screenRect.Size();
        EXPECT_EQ(glm::vec2(o.GetTransform().GetPosition()), pivotOnScreen) << c.what;
    }
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionStayInAgreement) {
    GameObject& parent = Box(*canvasObject, "parent", {0, 0, 400, 200});  // pivot bottom-left
    GameObject& child = Box(parent, "child", {50, 60, 10, 10});
    RectTransform& rt = *child.GetComponent<RectTransform>();
    // The parent's pivot and the child's anchor are both at the bottom left, so local and anchored
    // position have the same numbers here.
    EXPECT_EQ(child.GetTransform().GetLocalPosition(), glm::vec3(50, 60, 0));

    rt.SetAnchoredPosition({70, 80});
    EXPECT_EQ(child.GetTransform().GetLocalPosition(), glm::vec3(70, 80, 0));

    // Code that moves the Transform moves the rectangle.
    child.GetTransform().SetLocalPosition({5, 6, 3});
    // Read straight after the move: the anchored position is worked out from the new local
    // position without a frame in between.
    EXPECT_EQ(rt.GetAnchoredPosition(), glm::vec2(5, 6));
    EXPECT_EQ(rt.GetScreenRect(), (Rect{5, 6, 10, 10}));
    EXPECT_EQ(child.GetTransform().GetLocalPosition().z, 3.0f);  // z is left alone
}

TEST_F(RectTransformTest, ACornerAnchoredObjectStaysInItsCornerWhenTheScreenChangesShape) {
    GameObject& corner = world.CreateObject("back button", canvasObject);
    RectTransform& rt = corner.AddComponent<RectTransform>();
    rt.SetAnchorMin({0, 1});
    rt.SetAnchorMax({0, 1});
    rt.SetPivot({0, 1});
    rt.SetSizeDelta({100, 100});
    rt.SetAnchoredPosition({20, -20});
    // The top edge is 20 below the screen's 1920, at 1900, and the box hangs 100 down from there
    // to 1800.
    EXPECT_EQ(rt.GetScreenRect(), (Rect{20, 1800, 100, 100}));

    world.GetScreen().SetSize(1080, 2340);
    Step();
    // On the taller screen the same offset gives 2340 - 20 - 100 = 2220. The anchored position
    // stays as it was, and only the place on screen moves.
    EXPECT_EQ(rt.GetScreenRect(), (Rect{20, 2220, 100, 100}));
    EXPECT_EQ(rt.GetAnchoredPosition(), glm::vec2(20, -20));
    EXPECT_EQ(glm::vec2(corner.GetTransform().GetPosition()), glm::vec2(20, 2320));
}

TEST_F(RectTransformTest, ResizingAParentMovesItsChildrenAtOnce) {
    // A centred panel with a child anchored to its left edge, the way lists are laid out.
    GameObject& panel = world.CreateObject("panel", canvasObject);
    RectTransform& panelRect = panel.AddComponent<RectTransform>();
    panelRect.SetSizeDelta({200, 100});
    GameObject& item = world.CreateObject("item", &panel);
    RectTransform& itemRect = item.AddComponent<RectTransform>();
    itemRect.SetAnchorMin({0, 0.5f});
    itemRect.SetAnchorMax({0, 0.5f});
    itemRect.SetAnchoredPosition({30, 0});
    // The panel's pivot is at its centre, so its left edge is at -100, and 30 to the right of that
    // is -70.
    EXPECT_EQ(item.GetTransform().GetLocalPosition(), glm::vec3(-70, 0, 0));

    // A move written by code just before the resize is kept relative to the anchor.
    GameObject& moved = world.CreateObject("moved", &panel);
    RectTransform& movedRect = moved.AddComponent<RectTransform>();
    movedRect.SetAnchorMin({0, 0.5f});
    movedRect.SetAnchorMax({0, 0.5f});
    moved.GetTransform().SetLocalPosition({-50, 0, 0});  // 50 units from the left edge

    // The left edge goes from -100 to -300. The item follows to -300 + 30 = -270, and the moved
    // object, which was 50 from the edge, to -250. Without taking in the direct move first, its 50
    // units would be lost.
    panelRect.SetSizeDelta({600, 100});
    EXPECT_EQ(item.GetTransform().GetLocalPosition(), glm::vec3(-270, 0, 0));
    EXPECT_EQ(moved.GetTransform().GetLocalPosition(), glm::vec3(-250, 0, 0));
    EXPECT_EQ(movedRect.GetAnchoredPosition(), glm::vec2(50, 0));
}

TEST_F(RectTransformTest, ANewParentKeepsTheLocalPositionItWasGiven) {
    GameObject& left = Box(*canvasObject, "left", {0, 0, 100, 100});
    GameObject& right = Box(*canvasObject, "right", {500, 0, 300, 300});
    // Centred in its parent: the anchor reference differs between the two parents.
    GameObject& child = world.CreateObject("child", &left);
    RectTransform& rt = child.AddComponent<RectTransform>();
    rt.SetSizeDelta({20, 20});
    // The anchor is the middle of the left box, (50, 50), and half of the size 20 is taken off on
    // each axis. The local position is (50, 50) too, because the parent's pivot is its bottom left
    // corner.
    EXPECT_EQ(rt.GetScreenRect(), (Rect{40, 40, 20, 20}));

    child.GetTransform().SetParentKeepingLocal(&right.GetTransform());
    EXPECT_EQ(rt.GetScreenRect(), (Rect{540, 40, 20, 20}));
    // The kept local position (50, 50) is now measured from (500, 0), but the middle of the new
    // parent is at (150, 150), so the anchored position becomes -100 on both axes.
    EXPECT_EQ(rt.GetAnchoredPosition(), glm::vec2(-100, -100));

    child.GetTransform().SetParentKeepingWorld(&left.GetTransform());
    EXPECT_EQ(rt.GetScreenRect(), (Rect{540, 40, 20, 20}));
    // The place on screen stays, with the pivot at (550, 50). Measured from the middle of the left
    // box, (50, 50), that is (500, 0).
    EXPECT_EQ(rt.GetAnchoredPosition(), glm::vec2(500, 0));
}

TEST_F(RectTransformTest, ACopyMadeByInstantiateIsPlacedLikeItsOriginal) {
    GameObject& panel = Box(*canvasObject, "panel", {100, 100, 800, 200});
    GameObject& button = Box(panel, "button", {40, 50, 100, 100});
    Box(button, "icon", {10, 10, 80, 80});

    // Copied, then moved into the panel keeping local values, as the items panel does.
    GameObject& kept = world.Instantiate(button);
    kept.GetTransform().SetParentKeepingLocal(&panel.GetTransform());
    kept.GetTransform().SetLocalPosition(button.GetTransform().GetLocalPosition() +
                                         glm::vec3(150, 0, 0));
    // The original is at 100 + 40 = 140 on screen, and the shift of 150 gives 290. The icon, 10
    // further in, shows that children of the copy are laid out along with it.
    EXPECT_EQ(kept.GetComponent<RectTransform>()->GetScreenRect(), (Rect{290, 150, 100, 100}));
    EXPECT_EQ(kept.GetChild(0)->GetComponent<RectTransform>()->GetScreenRect(),
              (Rect{300, 160, 80, 80}));

    // Copied and moved keeping its place in the world: it sits on its original.
    GameObject& placed = world.Instantiate(button);
    placed.GetTransform().SetParentKeepingWorld(&panel.GetTransform());
    Step();
    EXPECT_EQ(placed.GetComponent<RectTransform>()->GetScreenRect(), (Rect{140, 150, 100, 100}));
    EXPECT_EQ(placed.GetComponent<RectTransform>()->GetAnchoredPosition(), glm::vec2(40, 50));
}

TEST_F(RectTransformTest, ContentBuiltObjectsArePlacedByTheirAnchoredPosition) {
    // What a scene loader does: a detached tree with every field set, then spawned.
    GameObject& root = world.CreateDetached("LoadedCanvas");
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>();
    GameObject& child = world.CreateDetached("child", &root);
    RectTransform& rt = child.AddComponent<RectTransform>();
    const FieldInfo* anchored = ClassOf<RectTransform>().FindField("anchoredPosition");
    const FieldInfo* anchorMin = ClassOf<RectTransform>().FindField("anchorMin");
    const FieldInfo* anchorMax = ClassOf<RectTransform>().FindField("anchorMax");
    // The writes below go through these pointers, so a field that is not found must stop the test
    // here.
    ASSERT_TRUE(anchored && anchorMin && anchorMax);
    *static_cast<glm::vec2*>(anchored->AddressIn(rt)) = {25, -40};
    *static_cast<glm::vec2*>(anchorMin->AddressIn(rt)) = {0.5f, 1.0f};
    *static_cast<glm::vec2*>(anchorMax->AddressIn(rt)) = {0.5f, 1.0f};
    child.GetTransform().SetLocalPosition({999, 999, 0});  // ignored: anchoredPosition decides
    world.Spawn(root);

    // Anchored to the middle of the top edge, 40 units below it.
    EXPECT_EQ(glm::vec2(child.GetTransform().GetPosition()), glm::vec2(565, 1880));
    EXPECT_EQ(rt.GetScreenRect(), (Rect{515, 1830, 100, 100}));
}

TEST_F(RectTransformTest, UnderAScaledCanvasWorldPositionsAreScreenPixels) {
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {540, 960};  // scale 2 on a 1080 x 1920 screen
    GameObject& box = Box(*canvasObject, "box", {10, 20, 30, 40});
    RectTransform& rt = *box.GetComponent<RectTransform>();
    EXPECT_EQ(rt.GetScreenRect(), (Rect{20, 40, 60, 80}));
    // GetRect stays in canvas units, 30 x 40, while the rectangle on screen is twice that, 60 x
    // 80.
    EXPECT_EQ(rt.GetRect().Size(), glm::vec2(30, 40));
    EXPECT_EQ(glm::vec2(box.GetTransform().GetPosition()), glm::vec2(20, 40));
    // The scale sits on the canvas's own Transform, so everything below inherits it and world
    // positions come out in pixels. The canvas itself measures 540 x 960 units, which times 2
    // covers the screen.
    EXPECT_EQ(canvasObject->GetTransform().GetLocalScale(), glm::vec3(2));
    EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->GetSize(), glm::vec2(540, 960));
}

}  // namespace
}  // namespace platform
