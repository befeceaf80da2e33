/*
 * Runs the test panel inside a simulated game and checks two behaviours: the status line it writes
 * into its text widget, and the hidden click counter that shows or hides it. The line tests
 * advance the game frame by frame with Step and compare the text after chosen frames, so the step
 * counts are part of what they assert. The counter tests press the handler directly and look at
 * the object's active flag and the stored "hiddenPlaceClicks" value.
 */
#include "ads/AdmobTestPanel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "AdsFixture.h"
#include "ads/CarefulAdmobIniter.h"
#include "ads/CarefulRewardAdmobAds.h"
#include "platform/settings/SettingsStore.h"
#include "platform/ui/Text.h"

namespace {

using game::AdmobTestPanel;
using game::CarefulAdmobIniter;
using game::CarefulRewardAdmobAds;
using game::testing::AdsGame;
using game::testing::TestBehaviour;

// Compared as part of whole strings, so the markup has to match the panel's output character for
// character.
constexpr const char* kFalse = "<color=red>false</color>";
constexpr const char* kTrue = "<color=green>true</color>";

// A shown panel with its text widget.
AdmobTestPanel& AddPanel(AdsGame& game) {
    // The text sits on a child of the panel's object, and textLine is set before the first Step;
    // Line dereferences that reference without a check.
    platform::GameObject& object = game.World().CreateObject("AdmobTestPanel");
    auto& text = game.World().CreateObject("Line", &object).AddComponent<platform::Text>();
    auto& panel = object.AddComponent<AdmobTestPanel>();
    panel.textLine = platform::Ref<platform::Text>(&text);
    return panel;
}

std::string Line(AdmobTestPanel& panel) {
    return panel.textLine->text;
}

TEST(AdmobTestPanelTest, TheLineFollowsTheGateAndTheRewardedHandle) {
    AdsGame game;  // the gate takes 1.5 s
    AdmobTestPanel& panel = AddPanel(game);
    game.Add<CarefulAdmobIniter>("Ads");
    game.Add<CarefulRewardAdmobAds>("Rewarded");
    game.Step();
    EXPECT_EQ(Line(panel),
              std::string("init:Started, ad:") + kFalse + ", ld:" + kFalse + ", no text");
    game.Step(6);  // finished in frame 7
    EXPECT_EQ(Line(panel),
              std::string("init:Finish(1.5), ad:") + kFalse + ", ld:" + kFalse + ", no text");
    game.Step();  // the loop reads Finish, then requests in the next frame
    game.Step();
    // The tail replaces "no text" once there is an entry and then grows, from "rq, " to "rq, l, ";
    // the trailing comma and space belong to the expected text.
    EXPECT_EQ(Line(panel),
              std::string("init:Finish(1.5), ad:") + kTrue + ", ld:" + kFalse + ", rq, ");
    game.Step(2);
    EXPECT_EQ(Line(panel),
              std::string("init:Finish(1.5), ad:") + kTrue + ", ld:" + kTrue + ", rq, l, ");
}

TEST(AdmobTestPanelTest, BeforeTheGateStartsTheLineSaysNotStartedAndNoText) {
    AdsGame game;
    AdmobTestPanel& panel = AddPanel(game);
    game.Step();
    EXPECT_EQ(Line(panel),
              std::string("init:NotStarted, ad:") + kFalse + ", ld:" + kFalse + ", no text")
        << "no rewarded ads in the scene reads false, not a failure";
}

TEST(AdmobTestPanelTest, ADurationIsShownWithUpToSevenSignificantDigits) {
    auto behaviour = TestBehaviour();
    behaviour.initializeDelay = 1.2;  // done in the fourth frame after the request
    AdsGame game(behaviour);
    // With frames of 1/3 s, three frames after the request give 1.0 s, short of 1.2, and the
    // fourth gives 1.333333 s. The request falls in the first frame, hence five steps.
    game.host->ManualClock()->SetFrameDuration(1.0 / 3.0);
    AdmobTestPanel& panel = AddPanel(game);
    game.Add<CarefulAdmobIniter>("Ads");
    game.Step(5);
    EXPECT_THAT(Line(panel), ::testing::StartsWith("init:Finish(1.333333), "));
}

TEST(AdmobTestPanelTest, TheEleventhPressAcrossRunsShowsThePanelAndTheTwelfthHidesIt) {
    testsupport::TempFolder data{"dressup-ads"};
    {
        // The inner scope ends the first game before the second opens the same data folder, so the
        // count of 6 can only arrive through stored settings.
        AdsGame first(TestBehaviour(), platform::DevicePlatform::Android, data.Path());
        AdmobTestPanel& panel = AddPanel(first);
        for (int press = 1; press <= 6; ++press) {
            panel.OnClick_HiddenClicker();
            first.Step();
            EXPECT_EQ(panel.clicks(), press);
            EXPECT_TRUE(panel.GetGameObject().IsActiveSelf()) << "only counting";
        }
    }
    AdsGame second(TestBehaviour(), platform::DevicePlatform::Android, data.Path());
    AdmobTestPanel& panel = AddPanel(second);
    panel.GetGameObject().SetActive(false);  // hidden at start
    for (int press = 7; press <= 10; ++press) {
        panel.OnClick_HiddenClicker();
        EXPECT_FALSE(panel.GetGameObject().IsActiveSelf()) << press;
    }
    EXPECT_EQ(second.Settings().GetInt("hiddenPlaceClicks", 0), 10);
    panel.OnClick_HiddenClicker();  // the eleventh
    EXPECT_TRUE(panel.GetGameObject().IsActiveSelf());
    panel.OnClick_HiddenClicker();  // the twelfth
    EXPECT_FALSE(panel.GetGameObject().IsActiveSelf());
    EXPECT_EQ(second.Settings().GetInt("hiddenPlaceClicks", 0), 10) << "the count stays";
}

TEST(AdmobTestPanelTest, AStoredCountAboveTenTogglesLikeTen) {
    AdsGame game;
    game.Settings().SetInt("hiddenPlaceClicks", 25);
    AdmobTestPanel& panel = AddPanel(game);
    // The panel starts active, so one toggle hides it; the stored 25 is neither raised nor cut
    // down to 10.
    panel.OnClick_HiddenClicker();
    EXPECT_FALSE(panel.GetGameObject().IsActiveSelf());
    EXPECT_EQ(panel.clicks(), 25);
}

}  // namespace
