// The blurred-background mode on the dress-up screen's doll.

#include <gtest/gtest.h>

#include "DressUpFixture.h"
#include "effects/BtnBlur.h"

namespace {

using game::BtnBlur;
using game::testing::DressUpRig;

TEST(ScreenEffectsOnDollTest, TheBlurShowsAndHidesTheDollsBlurredLayer) {
    DressUpRig rig(DRESSUP_TEST_DATA);
    rig.UsePresetDoll();
    ASSERT_TRUE(rig.Load());
    // The fixture's doll: "bg" with the layer "bg blur" below it, inactive.
    platform::GameObject& layer = rig.ObjectNamed("bg blur");
    ASSERT_EQ(layer.GetParent()->GetParent(), &rig.Screen().doll->GetGameObject());
    ASSERT_FALSE(layer.IsActiveSelf());
    BtnBlur& blur = *BtnBlur::Instance;

    blur.Bluring();
    EXPECT_TRUE(layer.IsActiveSelf());
    blur.Bluring();
    EXPECT_FALSE(layer.IsActiveSelf());
}

TEST(ScreenEffectsOnDollTest, WithoutADollTheRestOfTheModeChangeStillRuns) {
    DressUpRig rig(DRESSUP_TEST_DATA);  // waits in the doll selection
    ASSERT_TRUE(rig.Load());
    ASSERT_FALSE(rig.Screen().doll);
    const auto animatorOf = [&](const char* name) -> platform::Animator& {
        return *rig.ObjectNamed(name).GetComponent<platform::Animator>();
    };

    BtnBlur::Instance->BlurElements();

    EXPECT_TRUE(BtnBlur::Instance->IsBlurred());
    EXPECT_TRUE(animatorOf("BtnPortert").IsEnabled());
    // Only an object named exactly "Camera" keeps its animation.
    EXPECT_FALSE(animatorOf("Main Camera").IsEnabled());
    EXPECT_FALSE(animatorOf("Lock0").IsEnabled());
}

}  // namespace
