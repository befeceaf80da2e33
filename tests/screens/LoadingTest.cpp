#include "screens/Loading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Log.h"
#include "platform/core/World.h"

namespace {

using game::Loading;
using platform::GameObject;
using platform::Image;
using platform::ManualTimeSource;
using platform::Ref;
using platform::World;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Frame durations whose sixth is a power of two (3/16 s is 1/32 of the bar, 3/32 s is 1/64),
// so that the float fill amount adds up exactly and "the accumulated durations reach 6 s" is
// the same frame in the test's arithmetic and the bar's.
constexpr double kThirtySecondOfTheBar = 0.1875;
constexpr double kSixtyFourthOfTheBar = 0.09375;

// A loading screen: a bar image and the Loading component that drives it, on a clock the test
// sets frame by frame, with a scene loader that records what is asked of it (and builds
// nothing, so a load only removes the loading screen, unless that survives loads).
struct LoadingScreen {
    LoadingScreen() {
        auto source = std::make_unique<ManualTimeSource>(kThirtySecondOfTheBar);
        clock = source.get();
        world = std::make_unique<World>(std::move(source));
        world->SetSceneLoader([this](World&, std::string_view name) {
            loads.emplace_back(name);
            return true;
        });
        GameObject& screen = world->CreateObject("Loading");
        bar = &world->CreateObject("Bar", &screen).AddComponent<Image>();
        bar->SetFillAmount(0.0f);
        loading = &screen.AddComponent<Loading>();
        loading->fill = Ref<Image>(bar);
    }

    void Step(double frameDuration) {
        clock->SetFrameDuration(frameDuration);
        world->Step();
    }
    // Keeps the loading screen through the loads it asks for, so that it can still be looked
    // at afterwards.
    void SurviveLoads() { world->DontDestroyOnLoad(loading->GetGameObject()); }

    ManualTimeSource* clock = nullptr;
    std::unique_ptr<World> world;
    std::vector<std::string> loads;
    Image* bar = nullptr;
    Loading* loading = nullptr;
};

class LoadingTest : public ::testing::Test, protected LoadingScreen {};

struct FillCase {
    const char* name;
    std::vector<double> durations;  // taken in turn
    double timeScale;
    int loadFrame;  // the first frame whose accumulated game time reaches 6 s
};

TEST(LoadingFillTest, AsksForTheDressUpSceneInTheFirstFrameThatReachesSixSeconds) {
    const std::vector<FillCase> cases = {
        {"3/16 s frames", {kThirtySecondOfTheBar}, 1.0, 32},
        {"3/32 s frames", {kSixtyFourthOfTheBar}, 1.0, 64},
        // 21 pairs make 5.90625 s; the next long frame passes 6 s and the bar stops at full.
        {"mixed frames", {kThirtySecondOfTheBar, kSixtyFourthOfTheBar}, 1.0, 43},
        // Game time, not real time: at half speed it takes twice the frames.
        {"half time scale", {kThirtySecondOfTheBar}, 0.5, 64},
    };
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadingScreen screen;
        screen.SurviveLoads();
        screen.world->SetTimeScale(c.timeScale);
        auto duration = [&c](int frame) {
            return c.durations[static_cast<size_t>(frame - 1) % c.durations.size()];
        };
        for (int frame = 1; frame < c.loadFrame; ++frame) {
            screen.Step(duration(frame));
        }
        EXPECT_LT(screen.bar->GetFillAmount(), 1.0f);
        EXPECT_THAT(screen.loads, IsEmpty());
        screen.Step(duration(c.loadFrame));
        EXPECT_EQ(screen.bar->GetFillAmount(), 1.0f);
        EXPECT_THAT(screen.loads, ElementsAre("GameDressUp"));
    }
}

TEST(LoadingFillTest, OneFrameOfSixSecondsOrMoreFillsTheBarAtOnce) {
    for (double seconds : {6.0, 7.5}) {
        SCOPED_TRACE(seconds);
        LoadingScreen screen;
        screen.SurviveLoads();
        screen.world->SetMaximumDeltaTime(60.0);
        screen.Step(seconds);
        EXPECT_EQ(screen.bar->GetFillAmount(), 1.0f);
        EXPECT_THAT(screen.loads, ElementsAre("GameDressUp"));
    }
}

TEST_F(LoadingTest, ABarThatStartsHalfFullFillsInThreeSeconds) {
    bar->SetFillAmount(0.5f);
    for (int frame = 1; frame < 16; ++frame) {  // 15 frames of 3/16 s: 2.8125 s
        Step(kThirtySecondOfTheBar);
    }
    EXPECT_EQ(bar->GetFillAmount(), 0.5f + 15.0f / 32.0f);
    EXPECT_THAT(loads, IsEmpty());
    Step(kThirtySecondOfTheBar);  // 3 s
    EXPECT_THAT(loads, ElementsAre("GameDressUp"));
}

TEST_F(LoadingTest, AsksAgainInEveryFrameThatFindsTheBarFullWhileItIsStillThere) {
    bar->SetFillAmount(1.0f);
    SurviveLoads();
    for (int frame = 0; frame < 3; ++frame) {
        Step(kThirtySecondOfTheBar);
    }
    EXPECT_THAT(loads, ElementsAre("GameDressUp", "GameDressUp", "GameDressUp"));

    // A load that replaces the loading screen ends the requests.
    LoadingScreen replaced;
    replaced.bar->SetFillAmount(1.0f);
    for (int frame = 0; frame < 3; ++frame) {
        replaced.Step(kThirtySecondOfTheBar);
    }
    EXPECT_THAT(replaced.loads, ElementsAre("GameDressUp"));
}

TEST_F(LoadingTest, WithoutABarItSaysSoOnceAndStaysOnTheLoadingScreen) {
    platform::LogCapture log;
    loading->fill = nullptr;
    for (int frame = 0; frame < 40; ++frame) {
        Step(kThirtySecondOfTheBar);
    }
    EXPECT_THAT(loads, IsEmpty());
    EXPECT_THAT(log.Errors(),
                ElementsAre(::testing::StartsWith("fill is not set in Loading on object Loading")));
}

}  // namespace
