/*
 * Checks which graphics lie under a screen point and in what order, from the topmost down.
 * HitNames gives the names for the whole world, while a GraphicRaycaster asked directly answers
 * for its own canvas. The tests vary hierarchy, sorting, masks, scale and position, and mostly ask
 * again without stepping the world, so a change must count within the same frame.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::UiTest;

class RaycastTest : public UiTest {};

TEST_F(RaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    Image& back = ImageBox(*canvasObject, "back", {0, 0, 500, 500});
    ImageBox(back.GetGameObject(), "backChild", {100, 100, 100, 100});
    ImageBox(*canvasObject, "front", {150, 150, 100, 100});
    // At (160, 160) all three overlap: "front" starts at 150, "backChild" spans 100 to 200 and
    // "back" spans 0 to 500. A child lies above its parent, and a later sibling lies above the
    // whole tree of an earlier one.
    EXPECT_THAT(HitNames({160, 160}), ElementsAre("front", "backChild", "back"));
    EXPECT_THAT(HitNames({120, 120}), ElementsAre("backChild", "back"));
    EXPECT_THAT(HitNames({400, 400}), ElementsAre("back"));
    EXPECT_THAT(HitNames({600, 600}), IsEmpty());
    // Edges count as inside.
    EXPECT_THAT(HitNames({500, 500}), ElementsAre("back"));

    // A raycaster on its own answers in the same order.
    std::vector<RaycastResult> own;
    canvasObject->GetComponent<GraphicRaycaster>()->Raycast({160, 160}, own);
    // An assert rather than an expectation, because the lines below index into the result.
    ASSERT_EQ(own.size(), 3u);
    EXPECT_EQ(own[0].gameObject->GetName(), "front");
    EXPECT_EQ(own[2].gameObject->GetName(), "back");
}

TEST_F(RaycastTest, OnlyEnabledRaycastTargetsOnActiveObjectsAreHit) {
    ImageBox(*canvasObject, "plain", {0, 0, 100, 100});
    ImageBox(*canvasObject, "notTarget", {0, 0, 100, 100}).raycastTarget = false;
    ImageBox(*canvasObject, "disabled", {0, 0, 100, 100}).SetEnabled(false);
    GameObject& hidden = Box(*canvasObject, "hiddenParent", {0, 0, 100, 100});
    ImageBox(hidden, "underHidden", {0, 0, 100, 100});
    hidden.SetActive(false);
    Text& label = Box(*canvasObject, "label", {0, 0, 100, 100}).AddComponent<Text>();
    label.text = "hello";
    // Text is hit just like an image. The other three drop out for one reason each: not a target,
    // disabled, or under an inactive parent.
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("label", "plain"));

    label.raycastTarget = false;
    hidden.SetActive(true);
    // The graphic under the reactivated parent takes its place by hierarchy again, above "plain",
    // which was created before it.
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("underHidden", "plain"));
}

TEST_F(RaycastTest, GraphicsAddedOrRemovedLaterAreSeenAtOnce) {
    GameObject& box = Box(*canvasObject, "box", {0, 0, 100, 100});
    EXPECT_THAT(HitNames({50, 50}), IsEmpty());
    Image& first = box.AddComponent<Image>();
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("box"));
    world.Destroy(first);
    // The destroyed component is no longer hit, although it is released only later in the frame.
    EXPECT_THAT(HitNames({50, 50}), IsEmpty());
    box.AddComponent<Image>();  // in the same frame, before the first one is released
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("box"));
    box.AddComponent<RectMask2D>();
    ImageBox(box, "outside", {200, 0, 100, 100});
    // The mask on the box spans x 0 to 100 and its new child starts at 200, so the child is
    // clipped away completely.
    EXPECT_THAT(HitNames({250, 50}), IsEmpty());
    // The first image is released during this step, and that must not take the second image of the
    // same object out of the hit test.
    Step();
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("box"));
}

TEST_F(RaycastTest, NestedCanvasesSortInHierarchyUnlessTheyOverrideSorting) {
    ImageBox(*canvasObject, "first", {0, 0, 100, 100});
    GameObject& nestedObject = Box(*canvasObject, "nested", {0, 0, 100, 100});
    Canvas& nested = nestedObject.AddComponent<Canvas>();
    nestedObject.AddComponent<GraphicRaycaster>();
    ImageBox(nestedObject, "inNested", {0, 0, 100, 100});
    ImageBox(*canvasObject, "last", {0, 0, 100, 100});
    // Without an override the nested canvas keeps its place among its siblings, so its image comes
    // between "first" and "last".
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("last", "inNested", "first"));

    nested.overrideSorting = true;
    nested.sortingOrder = 1;
    // With the override the nested canvas is sorted as a whole against the root: order 1 puts it
    // above both root images, and -1 puts it below both.
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("inNested", "last", "first"));
    nested.sortingOrder = -1;
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("last", "first", "inNested"));
    // Equal sorting orders: the canvas later in the hierarchy is on top.
    nested.sortingOrder = 0;
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("inNested", "last", "first"));
}

TEST_F(RaycastTest, ACanvasWithoutARaycasterIsNotHit) {
    ImageBox(*canvasObject, "root", {0, 0, 100, 100});
    GameObject& nestedObject = Box(*canvasObject, "nested", {0, 0, 100, 100});
    nestedObject.AddComponent<Canvas>();
    ImageBox(nestedObject, "inNested", {0, 0, 100, 100});
    GameObject& other = world.CreateObject("otherCanvas");
    other.AddComponent<Canvas>().sortingOrder = 3;
    ImageBox(other, "inOther", {0, 0, 100, 100});
    // Neither the nested canvas nor the separate one has a raycaster, so their images are passed
    // over, even the one whose canvas has the higher order 3.
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("root"));

    GraphicRaycaster& raycaster = other.AddComponent<GraphicRaycaster>();
    // With a raycaster the order 3 counts, and the image comes out above the root's.
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("inOther", "root"));
    // A raycaster reports its own canvas's graphics only.
    std::vector<RaycastResult> own;
    canvasObject->GetComponent<GraphicRaycaster>()->Raycast({50, 50}, own);
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].gameObject->GetName(), "root");

    raycaster.SetEnabled(false);
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("root"));
    // The root's raycaster is still enabled here. Disabling the canvas is enough to take its
    // graphics out.
    canvas->SetEnabled(false);
    EXPECT_THAT(HitNames({50, 50}), IsEmpty());
}

TEST_F(RaycastTest, AMaskClipsHitsToItsRectangle) {
    GameObject& viewport = Box(*canvasObject, "viewport", {100, 100, 200, 200});
    viewport.AddComponent<RectMask2D>();
    // The image spans 50 to 450 on both axes and the mask 100 to 300. The points (80, 80) and
    // (320, 200) are on the image but outside the mask.
    GameObject& inner = Box(viewport, "inner", {-50, -50, 400, 400});
    ImageBox(inner, "wide", {0, 0, 400, 400});
    EXPECT_THAT(HitNames({150, 150}), ElementsAre("wide"));
    EXPECT_THAT(HitNames({80, 80}), IsEmpty());
    EXPECT_THAT(HitNames({320, 200}), IsEmpty());

    // Masks nest: only the overlap is left.
    GameObject& innerMask = Box(viewport, "innerMask", {150, 0, 200, 200});
    innerMask.AddComponent<RectMask2D>();
    ImageBox(innerMask, "clipped", {0, 0, 200, 200});
    EXPECT_THAT(HitNames({260, 150}), ElementsAre("clipped", "wide"));
    EXPECT_THAT(HitNames({320, 150}), IsEmpty());
}

TEST_F(RaycastTest, HitsFollowTheScreenSizeAndScale) {
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1080, 1920};
    GameObject& topRight = world.CreateObject("topRight", canvasObject);
    RectTransform& rt = topRight.AddComponent<RectTransform>();
    rt.SetAnchorMin({1, 1});
    rt.SetAnchorMax({1, 1});
    rt.SetPivot({1, 1});
    topRight.AddComponent<Image>();
    // The box keeps its default size of 100 and hangs from the top right corner, so on a screen of
    // 1080 x 1920 it spans x 980 to 1080 and y 1820 to 1920.
    EXPECT_THAT(HitNames({1030, 1870}), ElementsAre("topRight"));

    world.GetScreen().SetSize(540, 960);  // scale 0.5: the 100-unit box is 50 pixels
    EXPECT_THAT(HitNames({520, 940}), ElementsAre("topRight"));
    // The box now starts at (490, 910). Had it stayed 100 pixels wide, it would start at 440 and
    // this point would hit.
    EXPECT_THAT(HitNames({480, 900}), IsEmpty());
}

// Hit tests keep the layout they made while nothing moves; every way code moves an element
// shows in the very next hit test, within the same frame.
TEST_F(RaycastTest, HitsFollowEveryMoveAtOnce) {
    GameObject& panel = Box(*canvasObject, "panel", {0, 0, 400, 400});
    Image& button = ImageBox(panel, "button", {0, 0, 100, 100});
    RectTransform& rect = *button.GetGameObject().GetComponent<RectTransform>();
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("button"));
    // Asked twice on purpose: the second answer can come from the kept layout, and the moves below
    // then have to invalidate it.
    EXPECT_THAT(HitNames({50, 50}), ElementsAre("button"));

    button.GetTransform().SetLocalPosition(button.GetTransform().GetLocalPosition() +
                                           glm::vec3(200, 0, 0));
    EXPECT_THAT(HitNames({50, 50}), IsEmpty());
    EXPECT_THAT(HitNames({250, 50}), ElementsAre("button"));

    // The pivot is at the bottom left, so the button grows to the right and now spans x 200 to
    // 500.
    rect.SetSizeDelta({300, 100});
    EXPECT_THAT(HitNames({450, 50}), ElementsAre("button"));
    rect.SetAnchoredPosition(rect.GetAnchoredPosition() + glm::vec2(0, 200));
    EXPECT_THAT(HitNames({450, 250}), ElementsAre("button"));

    // The panel shrinks towards its own bottom left corner at (0, 0). The button's 200 to 500 by
    // 200 to 300 becomes 100 to 250 by 100 to 150, without a change to the button itself.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_THAT(HitNames({450, 250}), IsEmpty());

    // Kept where it is locally: now measured from the canvas's centre.
    button.GetTransform().SetParentKeepingLocal(&canvasObject->GetTransform());
    // The local position (200, 200) added to the centre (540, 960) gives (740, 1160), so the
    // button spans x 740 to 1040 and y 1160 to 1260.
    EXPECT_THAT(HitNames({800, 1200}), ElementsAre("button"));

    button.raycastTarget = false;  // a plain field, read at each test
    EXPECT_THAT(HitNames({800, 1200}), IsEmpty());
    button.raycastTarget = true;
    world.Destroy(button.GetGameObject());
    EXPECT_THAT(HitNames({800, 1200}), IsEmpty());
}

}  // namespace
}  // namespace platform
