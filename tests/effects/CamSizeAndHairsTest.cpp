/*
 * Checks two button handlers by calling them directly. One inverts its own flag and passes the
 * result to an animator on the camera object; the other deactivates an object found by its tag if
 * its flag allows it. The tests compare the handler's flag with the state of the object it acts
 * on, without stepping a frame.
 */
#include <gtest/gtest.h>

#include "effects/CamSize.h"
#include "effects/FindHairs.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"

namespace {

using game::CamSize;
using game::FindHairs;
using platform::Animator;
using platform::GameObject;
using platform::Ref;
using platform::World;

TEST(CamSizeTest, EachPressFlipsTheZoomAndTheCameraFlag) {
    World world;
    GameObject& camera = world.CreateObject("Camera");
    Animator& animator = camera.AddComponent<Animator>();
    CamSize& zoom = world.CreateObject("BtnCamSize").AddComponent<CamSize>();
    zoom.cam = Ref<GameObject>(&camera);

    zoom.BtnPortret();
    EXPECT_TRUE(animator.GetBool("camSize"));
    EXPECT_TRUE(zoom.portret);

    zoom.BtnPortret();
    EXPECT_FALSE(animator.GetBool("camSize"));
    EXPECT_FALSE(zoom.portret);
}

// A press inverts portret, so clearing the field makes the next press end in true whatever the
// state was. The field goes true, false, true here, while the animator's bool is not touched by
// the assignment.
TEST(CamSizeTest, ForcedOnByClearingTheStateFirst) {
    World world;
    GameObject& camera = world.CreateObject("Camera");
    Animator& animator = camera.AddComponent<Animator>();
    CamSize& zoom = world.CreateObject("BtnCamSize").AddComponent<CamSize>();
    zoom.cam = Ref<GameObject>(&camera);
    zoom.BtnPortret();  // on

    // What a tab marked for portrait zoom does: the zoom stays on.
    zoom.portret = false;
    zoom.BtnPortret();
    EXPECT_TRUE(animator.GetBool("camSize"));
    EXPECT_TRUE(zoom.portret);
}

TEST(CamSizeTest, TheToggleCreatedLastIsTheInstance) {
    World world;
    CamSize& first = world.CreateObject("First").AddComponent<CamSize>();
    EXPECT_EQ(CamSize::Instance.Get(), &first);
    CamSize& second = world.CreateObject("Second").AddComponent<CamSize>();
    EXPECT_EQ(CamSize::Instance.Get(), &second);
}

TEST(FindHairsTest, HidesTheHairObjectOnlyWhenAskedTo) {
    struct Case {
        bool disableHair;
        bool hairExists;
        bool hairActiveAfter;
    };
    const Case cases[] = {
        {true, true, false},
        {false, true, true},
        {true, false, true},  // nothing to hide: the other object stays
    };
    for (const Case& c : cases) {
        World world;
        GameObject& hair = world.CreateObject("Hair");
        // The lookup goes by tag, not by name: the object is called "Hair" in all the cases, yet
        // in the third it is untagged and must stay active although disable_hair is true.
        hair.SetTag(c.hairExists ? "hair" : "Untagged");
        FindHairs& handler = world.CreateObject("BtnHair").AddComponent<FindHairs>();
        handler.disable_hair = c.disableHair;

        handler.Find_hair();

        EXPECT_EQ(hair.IsActiveSelf(), c.hairActiveAfter)
            << "disable_hair " << c.disableHair << ", hair tagged " << c.hairExists;
    }
}

}  // namespace
