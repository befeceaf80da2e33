// Built only with ThreadSanitizer: shows that the free-running ad network lets the sanitizer
// report a race between a handler and the main thread, which the clocked network, by handing
// every callback over to the waiting main thread, keeps from it. The race is planted in a child
// process (a death test), so that its report ends that process and not the whole suite.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/services/AdNetwork.h"

namespace {

using platform::AdNetwork;
using platform::AdNetworkBehaviour;
using platform::CallbackTiming;

// Written by a handler and by the main thread, with neither a lock nor an atomic: the fault of a
// handler that touches the game's state from the network's thread.
int planted = 0;

// Loads a rewarded ad whose handler writes `planted` while the main thread, frame after frame,
// writes it too; exits 0 once the handler has run, 3 if it never did.
[[noreturn]] void PlantRace(CallbackTiming timing) {
    bool handledInTime = false;
    {
        AdNetworkBehaviour behaviour;
        behaviour.initializeDelay = 0.0;
        behaviour.loadLatency = 0.05;
        AdNetwork ads(behaviour, timing);
        ads.Initialize({});
        std::atomic<bool> handled{false};
        std::shared_ptr<platform::RewardedAd> ad;
        double clock = 0.0;
        for (int frame = 0; frame < 5000 && !handled.load(); ++frame) {
            if (!ad && ads.IsInitialized()) {
                ad = ads.CreateRewarded("ca-app-pub-1111222233334444/5555666677");
                ad->OnAdLoaded([&handled] {
                    planted = 1;
                    handled.store(true);
                });
                ad->LoadAd(platform::AdRequest{});
            }
            planted += 2;
            clock += 0.001;
            ads.AdvanceTo(clock);  // clocked: the frame's hand-over; free-running: nothing
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        handledInTime = handled.load();
    }
    std::exit(handledInTime ? 0 : 3);
}

TEST(PlantedRaceDeathTest, AFreeRunningNetworkLetsTheSanitizerReportAHandlersRace) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a child of its own, started afresh
    EXPECT_EXIT(
        PlantRace(CallbackTiming::FreeRunning),
        [](int status) { return !(WIFEXITED(status) && WEXITSTATUS(status) == 0); },
        "WARNING: ThreadSanitizer: data race");
}

TEST(PlantedRaceDeathTest, TheClockedNetworkHandsTheSameWriteOverAndHidesIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(PlantRace(CallbackTiming::Clocked), ::testing::ExitedWithCode(0), "");
}

}  // namespace
