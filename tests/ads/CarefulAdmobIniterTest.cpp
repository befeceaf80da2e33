/*
 * Checks the gate that starts the ad service: its three states, the start time and duration it
 * records, and what happens on a second start. The state and times are static values gathered by
 * Read, so they can be examined with or without a living gate. Times are game time, and -1 stands
 * for a value not set yet. With 1/4 s frames and the default 1.5 s delay, the service is asked for
 * in frame 1 and complete in frame 7.
 */
#include "ads/CarefulAdmobIniter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "AdsFixture.h"

namespace {

using game::CarefulAdmobIniter;
using game::InitState;
using game::testing::AdsGame;
using game::testing::TestBehaviour;

struct Times {
    InitState state;
    float start;
    float duration;
};

Times Read() {
    return {CarefulAdmobIniter::state.load(), CarefulAdmobIniter::initStartTime.load(),
            CarefulAdmobIniter::initTime.load()};
}

TEST(CarefulAdmobIniterTest, StateAndTimesFollowTheStartOfTheAdService) {
    AdsGame game;  // initialisation takes 1.5 s; frames of 1/4 s
    game.Add<CarefulAdmobIniter>("Ads");
    Times t = Read();
    EXPECT_EQ(t.state, InitState::NotStarted) << "before the gate's first frame";
    EXPECT_EQ(t.start, -1.0f);
    EXPECT_EQ(t.duration, -1.0f);

    game.Step();  // the first frame, at 0.25 s: asked for
    t = Read();
    EXPECT_EQ(t.state, InitState::Started);
    EXPECT_EQ(t.start, 0.25f);
    EXPECT_EQ(t.duration, -1.0f);
    EXPECT_EQ(game.Network().Describe().initialization, "initialising");
    EXPECT_TRUE(game.Network().Describe().mediationPartnerStarted);

    game.Step(5);  // 1.5 s: not quite
    EXPECT_EQ(Read().state, InitState::Started);
    game.Step();  // 1.75 s: complete, 1.5 s after the request
    t = Read();
    EXPECT_EQ(t.state, InitState::Finish);
    EXPECT_EQ(t.start, 0.25f);
    EXPECT_EQ(t.duration, 1.5f);
}

TEST(CarefulAdmobIniterTest, ACompletionWithinTheFrameOfTheRequestTakesNoTime) {
    auto behaviour = TestBehaviour();
    behaviour.initializeDelay = 0.0;
    AdsGame game(behaviour);
    game.Add<CarefulAdmobIniter>("Ads");
    game.Step();
    EXPECT_EQ(Read().state, InitState::Finish);
    EXPECT_EQ(Read().duration, 0.0f);
}

TEST(CarefulAdmobIniterTest, DurationIsInGameTimeSoItFollowsTheTimeScale) {
    AdsGame game;
    game.World().SetTimeScale(0.5);
    game.Add<CarefulAdmobIniter>("Ads");
    // The request goes out in frame 1 at game time 0.125 s. The network's 1.5 s pass in real time,
    // but game time has moved only to 0.875 s when it completes, so the duration is 0.75 s.
    game.Step(7);  // real 1.75 s, game 0.875 s
    EXPECT_EQ(Read().state, InitState::Finish);
    EXPECT_EQ(Read().duration, 0.75f);
}

TEST(CarefulAdmobIniterTest, ANetworkThatNeverCompletesLeavesTheGateStarted) {
    auto behaviour = TestBehaviour();
    // Without a delay value the network does not complete at all; 400 frames are 100 s, far past
    // the usual 1.5 s.
    behaviour.initializeDelay.reset();
    AdsGame game(behaviour);
    game.Add<CarefulAdmobIniter>("Ads");
    game.Step(400);
    EXPECT_EQ(Read().state, InitState::Started);
    EXPECT_EQ(Read().duration, -1.0f);
}

TEST(CarefulAdmobIniterTest, ASecondCallFailsWithInitErrorAndChangesNothing) {
    AdsGame game;
    game.Add<CarefulAdmobIniter>("Ads");
    game.Step();
    // The first pass runs one frame after the start, while the service is still initialising; the
    // six steps at the end of the loop lead to frame 7, so the second pass meets Finish.
    for (InitState expected : {InitState::Started, InitState::Finish}) {
        const Times before = Read();
        ASSERT_EQ(before.state, expected);
        try {
            CarefulAdmobIniter::InitAndCall(game.World());
            ADD_FAILURE() << "no error";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "init error");
        }
        const Times after = Read();
        EXPECT_EQ(after.state, before.state);
        EXPECT_EQ(after.start, before.start);
        EXPECT_EQ(after.duration, before.duration);
        game.Step(6);
    }
}

TEST(CarefulAdmobIniterTest, ASecondGateDestroysItsOwnObjectAndTheServiceIsNotStartedAgain) {
    AdsGame game;
    game.World().SetSceneLoader([](platform::World& world, std::string_view) {
        world.CreateObject("Ads").AddComponent<CarefulAdmobIniter>();
        return true;
    });
    ASSERT_TRUE(game.World().LoadSceneNow("Loading"));
    CarefulAdmobIniter* first = CarefulAdmobIniter::instance.Get();
    ASSERT_NE(first, nullptr);
    game.Step(7);
    ASSERT_EQ(Read().state, InitState::Finish);
    const Times finished = Read();

    game.World().LoadScene("Loading");  // the scene that holds the gate, again
    game.Step(2);
    // The first gate has to survive the scene change, and the one made by the reloaded scene has
    // to go away without asking for a start, which would leave an init error in the log.
    EXPECT_EQ(CarefulAdmobIniter::instance.Get(), first);
    EXPECT_EQ(game.World().FindObjectsOfType<CarefulAdmobIniter>().size(), 1u);
    EXPECT_EQ(Read().state, finished.state);
    EXPECT_EQ(Read().start, finished.start);
    EXPECT_EQ(Read().duration, finished.duration);
    EXPECT_THAT(game.log.Errors(), ::testing::IsEmpty());
}

TEST(CarefulAdmobIniterTest, AGateMadeAfterTheFirstWasDestroyedLogsInitErrorAndCarriesOn) {
    AdsGame game;
    CarefulAdmobIniter& first = game.Add<CarefulAdmobIniter>("Ads");
    game.Step();
    game.World().Destroy(first.GetGameObject());
    game.Step();
    // The static state outlives the destroyed gate and still says Started, so the new gate's own
    // start is refused. The error is logged once, and only three frames have passed, too few for
    // Finish.
    game.Add<CarefulAdmobIniter>("Ads again");
    game.Step();
    EXPECT_THAT(game.log.Errors(), ::testing::ElementsAre(::testing::HasSubstr("init error")));
    EXPECT_EQ(Read().state, InitState::Started);
}

}  // namespace
